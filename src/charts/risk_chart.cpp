// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/risk_chart.h"

#include <QAreaSeries>
#include <QChart>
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
  double years = LastYear(risk.extinction);
  double high = Highest(risk.extinction);
  if (risk.quasi) {
    const QString below = risk.threshold ? QString("below %1 females").arg(*risk.threshold)
                                         : QString("quasi-extinct");
    series.push_back(AddBand(chart, "95 % interval, " + below, Years(*risk.quasi),
                             Percent(risk.quasi->low), Percent(risk.quasi->high),
                             style::Translucent(style::kSkyBlue, 0.35)));
    series.push_back(AddLine(chart, "Fallen " + below, Years(*risk.quasi),
                             Percent(risk.quasi->estimate), style::kBlue, 2.5, Qt::DashLine));
    years = std::max(years, LastYear(*risk.quasi));
    high = std::max(high, Highest(*risk.quasi));
  }
  series.push_back(AddBand(chart, "95 % interval (Wilson), extinct", Years(risk.extinction),
                           Percent(risk.extinction.low), Percent(risk.extinction.high),
                           style::Translucent(style::kOrange, 0.40)));
  series.push_back(AddLine(chart, "Extinct", Years(risk.extinction),
                           Percent(risk.extinction.estimate), style::kVermillion, 3));

  QValueAxis* x = WholeNumberAxis(1, std::max(2.0, years), "Year");
  chart.addAxis(x, Qt::AlignBottom);
  auto* y = new QValueAxis;
  // Small risks get a scale of their own rather than a flat line at 0 %.
  y->setRange(0, std::min(100.0, NiceCeiling(std::max(100 * high * 1.05, 1.0))));
  y->setTickCount(6);
  y->setLabelFormat("%.3g");
  style::StyleAxis(*y, LabelText("Probability (%)"));
  chart.addAxis(y, Qt::AlignLeft);
  for (QAbstractSeries* s : series) {
    s->attachAxis(x);
    s->attachAxis(y);
  }
}

}  // namespace lumaq
