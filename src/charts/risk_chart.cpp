// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/risk_chart.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

#include "charts/chart_parts.h"
#include "charts/chart_style.h"

namespace lumaq {

namespace {

using namespace chart_parts;
namespace style = chart_style;

std::vector<double> Percent(const std::vector<double>& fractions) {
  std::vector<double> out;
  out.reserve(fractions.size());
  for (double f : fractions) out.push_back(100 * f);
  return out;
}

std::vector<double> Years(const RiskCurve& curve) {
  if (!curve.years.empty()) return curve.years;
  std::vector<double> years(curve.estimate.size());
  for (std::size_t i = 0; i < years.size(); ++i) years[i] = static_cast<double>(i + 1);
  return years;
}

// The curve from year 0, where no trial has yet died out, so it lines up with the trajectory
// chart and a run of one year still draws a rise.
RiskCurve FromYearZero(const RiskCurve& curve) {
  RiskCurve out;
  out.years = Years(curve);
  out.estimate = curve.estimate;
  out.low = curve.low;
  out.high = curve.high;
  if (out.years.empty() || out.years.front() > 0) {
    out.years.insert(out.years.begin(), 0);
    out.estimate.insert(out.estimate.begin(), 0);
    out.low.insert(out.low.begin(), 0);
    out.high.insert(out.high.begin(), 0);
  }
  return out;
}

void ShowLineInLegend(QChart& chart, QAbstractSeries* series) {
  // The swatch is a piece of the line itself, so a dashed line stays dashed in grey print.
  for (QLegendMarker* marker : chart.legend()->markers(series))
    marker->setShape(QLegend::MarkerShapeFromSeries);
}

double LastYear(const RiskCurve& curve) {
  const std::vector<double> years = Years(curve);
  return years.empty() ? 1 : years.back();
}

double Highest(const RiskCurve& curve) {
  double high = 0;
  for (double v : curve.high) high = std::max(high, v);
  for (double v : curve.estimate) high = std::max(high, v);
  return high;
}

}  // namespace

void FillRiskChart(QChart& chart, const RiskSeries& risk, const RunCaption& caption) {
  ClearChart(chart);
  style::ApplyChartStyle(chart);
  chart.setTitle(ChartTitle("Cumulative probability of extinction by year", caption));

  std::vector<QAbstractSeries*> series;
  const RiskCurve extinction = FromYearZero(risk.extinction);
  double years = LastYear(extinction);
  double high = Highest(extinction);
  if (risk.quasi) {
    const RiskCurve quasi = FromYearZero(*risk.quasi);
    const QString below = risk.threshold
                              ? QString("below %1 females").arg(GroupedNumber(*risk.threshold))
                              : QString("quasi-extinct");
    series.push_back(AddBand(chart, "95 % interval, " + below, quasi.years, Percent(quasi.low),
                             Percent(quasi.high), style::Translucent(style::kSkyBlue, 0.35)));
    series.push_back(AddLine(chart, "Fallen " + below, quasi.years, Percent(quasi.estimate),
                             style::kBlue, 2.5, Qt::DashLine));
    ShowLineInLegend(chart, series.back());
    years = std::max(years, LastYear(quasi));
    high = std::max(high, Highest(quasi));
  }
  series.push_back(AddBand(chart, "95 % interval (Wilson), extinct", extinction.years,
                           Percent(extinction.low), Percent(extinction.high),
                           style::Translucent(style::kOrange, 0.40)));
  series.push_back(AddLine(chart, "Extinct", extinction.years, Percent(extinction.estimate),
                           style::kVermillion, 3));
  ShowLineInLegend(chart, series.back());

  QValueAxis* x = WholeNumberAxis(0, std::max(1.0, years), "Year");
  chart.addAxis(x, Qt::AlignBottom);
  // Small risks get a scale of their own rather than a flat line at 0 %; the axis ends close
  // above the highest bound, at 100 % at most.
  const double step = RoundStep(std::max(100 * high, 0.1), 4, 10, false);
  const double top = std::min(100.0, std::max(step, std::ceil(100 * high / step - 1e-9) * step));
  std::vector<AxisTick> ticks;
  for (int i = 0; i * step <= top + step / 2; ++i)
    ticks.push_back({i * step, QString::number(i * step, 'g', 4)});
  QCategoryAxis* y = NumberAxis(0, top, ticks, "Probability (%)");
  chart.addAxis(y, Qt::AlignLeft);
  for (QAbstractSeries* s : series) {
    s->attachAxis(x);
    s->attachAxis(y);
  }
}

}  // namespace lumaq
