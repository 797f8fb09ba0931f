// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/trajectory_chart.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "charts/chart_parts.h"
#include "charts/chart_style.h"
#include "charts/series_thinning.h"

namespace lumaq {

namespace {

using namespace chart_parts;
namespace style = chart_style;

// The finite extremes of the bands and single trials; totals above the cap count as the cap.
struct Extent {
  double low = INFINITY, high = -INFINITY;
  double lowest_positive = INFINITY;
  bool above_cap = false;  // some quantile lies among trials above the cap
};

Extent ExtentOf(const TrajectoryBands& bands) {
  Extent e;
  auto take = [&](const std::vector<double>& values) {
    for (double v : values) {
      if (std::isinf(v)) {
        e.above_cap = true;
        v = bands.cap;
      }
      e.low = std::min(e.low, v);
      e.high = std::max(e.high, v);
      if (v > 0) e.lowest_positive = std::min(e.lowest_positive, v);
    }
  };
  take(bands.p5);
  take(bands.p95);
  take(bands.median);
  for (const auto& s : bands.samples) take(s);
  if (e.low > e.high) e.low = e.high = 0;
  return e;
}

// Totals on the log scale are drawn at log10 of their value, a total of 0 on a band of its own
// below an axis break, half a decade under the lowest decade.
struct Scale {
  bool log = false;
  double zero_at = 0;  // where a total of 0 is drawn on a log scale
  double cap = 1000000;

  double At(double total) const {
    if (std::isinf(total)) total = cap;
    if (!log) return total;
    return total > 0 ? std::log10(total) : zero_at;
  }
  std::vector<double> At(const std::vector<double>& totals) const {
    std::vector<double> out;
    out.reserve(totals.size());
    for (double t : totals) out.push_back(At(t));
    return out;
  }
};

void ShowLineInLegend(QChart& chart, QAbstractSeries* series) {
  // The swatch is a piece of the line itself, so a dashed line stays dashed in the legend.
  for (QLegendMarker* marker : chart.legend()->markers(series))
    marker->setShape(QLegend::MarkerShapeFromSeries);
}

}  // namespace

bool SpansTwoOrders(const TrajectoryBands& bands) {
  const Extent e = ExtentOf(bands);
  return std::max(e.high, 1.0) > 100 * std::max(e.low, 1.0);
}

double TotalAt(double position, bool log) {
  if (!log) return position;
  return position < -0.5 ? 0 : std::pow(10.0, position);
}

void FillTrajectoryChart(QChart& chart, const TrajectoryBands& bands, const RunCaption& caption,
                         ValueScale scale) {
  ClearChart(chart);
  style::ApplyChartStyle(chart);
  QString what = "Females by year over the trials";
  RunCaption shown = caption;
  if (bands.trials_run > bands.trials) {
    // Say how many trials the bands hold rather than let the title claim them all.
    shown.trials = bands.trials_run;
    what += QString(": the first %1 trials (the rest were too many years to keep)")
                .arg(GroupedNumber(static_cast<double>(bands.trials)));
  }
  chart.setTitle(ChartTitle(what, shown));

  const Extent extent = ExtentOf(bands);
  Scale at;
  at.cap = bands.cap;
  at.log = scale == ValueScale::kLog || (scale == ValueScale::kAuto && SpansTwoOrders(bands));
  // The cap is drawn when the totals come near it; otherwise it would squeeze them flat.
  const bool cap_in_view =
      extent.above_cap || (at.log ? extent.high * 10 >= bands.cap : extent.high * 4 >= bands.cap);
  const double top = cap_in_view ? std::max(extent.high, bands.cap) : extent.high;
  // Decades of the log scale: from the lowest positive total's to the top's.
  const double floor_power =
      std::floor(std::log10(std::isfinite(extent.lowest_positive) ? extent.lowest_positive : 1));
  const bool zero_drawn = extent.low <= 0;
  at.zero_at = floor_power - 0.6;

  const std::size_t years = bands.median.size();
  const double last_year = std::max<double>(1, static_cast<double>(years) - 1);
  const bool one_trial = bands.trials == 1;
  std::vector<QAbstractSeries*> series;
  if (!one_trial) {
    series.push_back(AddBand(chart, "90 % of trials", 0, at.At(bands.p5), at.At(bands.p95),
                             style::Translucent(style::kSkyBlue, 0.35)));
    series.push_back(AddBand(chart, "50 % of trials", 0, at.At(bands.p25), at.At(bands.p75),
                             style::Translucent(style::kBlue, 0.40)));
    for (std::size_t i = 0; i < bands.samples.size(); ++i) {
      const QString name = QString("Single trials (%1)").arg(bands.samples.size());
      QLineSeries* line = AddLine(chart, name, 0, at.At(bands.samples[i]),
                                  style::Translucent(style::kGrey, 0.55), 1);
      series.push_back(line);
      if (i > 0) HideFromLegend(chart, line);
    }
    series.push_back(AddLine(chart, "Median", 0, at.At(bands.median), style::kVermillion, 3));
  } else if (!bands.samples.empty()) {
    series.push_back(AddLine(chart, "Trial", 0, at.At(bands.samples[0]), style::kVermillion, 3));
  }
  ShowLineInLegend(chart, series.back());
  if (!one_trial && extent.above_cap) {
    // A median among trials that passed the cap is only known to be above it.
    auto* marks = new QScatterSeries(&chart);
    marks->setName(LabelText("Median above the cap (drawn at it)"));
    marks->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
    marks->setMarkerSize(11);
    marks->setColor(style::kVermillion);
    marks->setBorderColor(style::kBlack);
    std::vector<double> above;
    for (std::size_t y = 0; y < years; ++y)
      if (std::isinf(bands.median[y])) above.push_back(static_cast<double>(y));
    // Marks 11 px wide: a few hundred fill any chart's width.
    for (const double y : ThinMarks(above, kMaxPlotPoints / 8)) marks->append(y, at.At(bands.cap));
    if (marks->count() > 0) {
      chart.addSeries(marks);
      series.push_back(marks);
    } else {
      delete marks;
    }
  }
  if (cap_in_view) {
    QLineSeries* cap =
        AddLine(chart, "Cap: 1,000,000 females", std::vector<double>{0, last_year},
                {at.At(bands.cap), at.At(bands.cap)}, style::kBlack, 1.5, Qt::DashLine);
    series.push_back(cap);
    ShowLineInLegend(chart, cap);
  }
  for (QAbstractSeries* s : series)
    if (auto* line = qobject_cast<QLineSeries*>(s)) ShowLineInLegend(chart, line);

  QValueAxis* x = WholeNumberAxis(
      0, last_year,
      bands.all_stopped_early
          ? QString("Year (every trial had stopped by year %1)").arg(GroupedNumber(last_year))
          : QString("Year"));
  chart.addAxis(x, Qt::AlignBottom);
  QCategoryAxis* y;
  std::vector<AxisTick> ticks;
  if (at.log) {
    const double top_at = std::max(floor_power + 1, at.At(std::max(top, 1.0)));
    if (zero_drawn) ticks.push_back({at.zero_at, "0"});
    for (double p = floor_power; p <= top_at + 1e-9; ++p)
      ticks.push_back({p, GroupedNumber(std::pow(10.0, p))});
    const double low_at = zero_drawn ? at.zero_at - 0.25 : floor_power;
    // A little room above the top so the cap line and the highest total are not on the frame.
    y = NumberAxis(low_at, top_at + 0.04 * (top_at - low_at), ticks,
                   zero_drawn ? "Females (log scale; 0 below the break)" : "Females (log scale)");
    if (zero_drawn) {
      // The break between the band of 0 and the scale: a short zigzag on the axis's left edge.
      const double mid = floor_power - 0.3;
      QLineSeries* gap = AddLine(chart, "", std::vector<double>{0, last_year}, {mid, mid},
                                 style::kGrey, 1, Qt::DotLine);
      HideFromLegend(chart, gap);
      series.push_back(gap);
    }
  } else {
    // Whole numbers of females, and few ticks for a handful of them.
    const double step = RoundStep(std::max(top, 1.0), std::min(4.0, std::ceil(top)), 12, true);
    const double top_tick = std::max(step, std::ceil(std::max(top, 1.0) / step - 1e-9) * step);
    for (int i = 0; i * step <= top_tick + step / 2; ++i)
      ticks.push_back({i * step, GroupedNumber(i * step)});
    y = NumberAxis(0, top_tick, ticks, "Females");
  }
  chart.addAxis(y, Qt::AlignLeft);
  for (QAbstractSeries* s : series) {
    s->attachAxis(x);
    s->attachAxis(y);
  }
}

}  // namespace lumaq
