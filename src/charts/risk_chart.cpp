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
  std::size_t years = risk.extinction.estimate.size();
  double high = Highest(risk.extinction);
  if (risk.quasi) {
    const QString below = risk.threshold ? QString("below %1 females").arg(*risk.threshold)
                                         : QString("quasi-extinct");
    series.push_back(AddBand(chart, "95 % interval, " + below, 1, Percent(risk.quasi->low),
                             Percent(risk.quasi->high), style::Translucent(style::kSkyBlue, 0.35)));
    series.push_back(AddLine(chart, "Fallen " + below, 1, Percent(risk.quasi->estimate),
                             style::kBlue, 2.5, Qt::DashLine));
    years = std::max(years, risk.quasi->estimate.size());
    high = std::max(high, Highest(*risk.quasi));
  }
  series.push_back(AddBand(chart, "95 % interval (Wilson), extinct", 1,
                           Percent(risk.extinction.low), Percent(risk.extinction.high),
                           style::Translucent(style::kOrange, 0.40)));
  series.push_back(
      AddLine(chart, "Extinct", 1, Percent(risk.extinction.estimate), style::kVermillion, 3));

  QValueAxis* x = WholeNumberAxis(1, std::max<double>(2, static_cast<double>(years)), "Year");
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
