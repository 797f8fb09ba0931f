// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/trajectory_chart.h"

#include <QAreaSeries>
#include <QChart>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "charts/chart_parts.h"
#include "charts/chart_style.h"

namespace lumaq {

namespace {

using namespace chart_parts;
namespace style = chart_style;

// Totals on a log axis: 0 cannot be drawn, so it sits on the axis's floor of 1.
constexpr double kLogFloor = 1;

void Extremes(const TrajectoryBands& bands, double& low, double& high) {
  low = INFINITY;
  high = -INFINITY;
  auto take = [&](const std::vector<double>& values) {
    for (double v : values) {
      low = std::min(low, v);
      high = std::max(high, v);
    }
  };
  take(bands.p5);
  take(bands.p95);
  take(bands.median);
  for (const auto& s : bands.samples) take(s);
  if (low > high) low = high = 0;
}

std::vector<double> Floored(std::vector<double> values, bool log) {
  if (log)
    for (double& v : values) v = std::max(v, kLogFloor);
  return values;
}

}  // namespace

bool SpansTwoOrders(const TrajectoryBands& bands) {
  double low, high;
  Extremes(bands, low, high);
  return std::max(high, kLogFloor) > 100 * std::max(low, kLogFloor);
}

void FillTrajectoryChart(QChart& chart, const TrajectoryBands& bands, const RunCaption& caption,
                         ValueScale scale) {
  ClearChart(chart);
  style::ApplyChartStyle(chart);
  chart.setTitle(ChartTitle("Females by year over the trials", caption));
  const bool log =
      scale == ValueScale::kLog || (scale == ValueScale::kAuto && SpansTwoOrders(bands));

  double low, high;
  Extremes(bands, low, high);
  // The cap is drawn when the totals come near it; otherwise it would squeeze them flat.
  const bool cap_in_view = log ? high * 10 >= bands.cap : high * 4 >= bands.cap;
  const double top = cap_in_view ? std::max(high, bands.cap) : high;
  const std::size_t years = bands.median.size();

  std::vector<QAbstractSeries*> series;
  series.push_back(AddBand(chart, "90 % of trials", 0, Floored(bands.p5, log),
                           Floored(bands.p95, log), style::Translucent(style::kSkyBlue, 0.35)));
  series.push_back(AddBand(chart, "50 % of trials", 0, Floored(bands.p25, log),
                           Floored(bands.p75, log), style::Translucent(style::kBlue, 0.40)));
  for (std::size_t i = 0; i < bands.samples.size(); ++i) {
    const QString name = QString("Single trials (%1)").arg(bands.samples.size());
    QLineSeries* line = AddLine(chart, name, 0, Floored(bands.samples[i], log),
                                style::Translucent(style::kGrey, 0.55), 1);
    series.push_back(line);
    if (i > 0) HideFromLegend(chart, line);
  }
  series.push_back(AddLine(chart, "Median", 0, Floored(bands.median, log), style::kVermillion, 3));
  const QString cap_name =
      cap_in_view ? QString("Cap: 1,000,000 females") : QString("Cap: 1,000,000 females (above)");
  const double last_year = std::max<double>(1, static_cast<double>(years) - 1);
  QLineSeries* cap = AddLine(chart, cap_name, 0, {}, style::kBlack, 1.5, Qt::DashLine);
  if (cap_in_view) cap->replace(QList<QPointF>{{0, bands.cap}, {last_year, bands.cap}});
  series.push_back(cap);

  QValueAxis* x = WholeNumberAxis(0, last_year, "Year");
  chart.addAxis(x, Qt::AlignBottom);
  QAbstractAxis* y;
  if (log) {
    auto* axis = new QLogValueAxis;
    const double floor_power = std::floor(std::log10(std::max(low, kLogFloor)));
    const double ceil_power =
        std::max(floor_power + 1, std::ceil(std::log10(std::max(top, kLogFloor))));
    axis->setRange(std::pow(10.0, floor_power), std::pow(10.0, ceil_power));
    axis->setBase(10);
    axis->setLabelFormat("%.0f");
    axis->setMinorTickCount(8);
    style::StyleAxis(*axis, LabelText("Females (log scale; 0 shown at 1)"));
    axis->setMinorGridLinePen(QPen(QColor(0xF0, 0xF0, 0xF0), 1));
    axis->setMinorGridLineVisible(true);
    y = axis;
  } else {
    auto* axis = new QValueAxis;
    // Five steps of a whole number of females from 0 to at least 5.
    axis->setRange(0, std::max(5.0, NiceCeiling(std::max(top, 1.0) * 1.05)));
    axis->setLabelFormat("%.0f");
    axis->setTickCount(6);
    style::StyleAxis(*axis, LabelText("Females"));
    y = axis;
  }
  chart.addAxis(y, Qt::AlignLeft);
  for (QAbstractSeries* s : series) {
    s->attachAxis(x);
    s->attachAxis(y);
  }
}

}  // namespace lumaq
