// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/tolerable_chart.h"

#include <QChart>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>

#include "charts/chart_parts.h"
#include "charts/chart_style.h"
#include "charts/sweep_chart.h"

namespace lumaq {

using namespace chart_parts;
namespace style = chart_style;

void FillTolerableChart(QChart& chart, const TolerableSeries& search, const RunCaption& caption) {
  ClearChart(chart);
  style::ApplyChartStyle(chart);
  chart.setTitle(ChartTitle(
      QString::fromStdString("Probability of " + search.risk + " by the value tried"), caption));
  std::vector<QAbstractSeries*> series;
  // The front and back of `values`, as listed, give the x range. When the back is not above the
  // front it becomes front + 1, so a lone 3 spans 2.96 to 4.04 after padding.
  double first = search.values.empty() ? 0 : search.values.front();
  double last = search.values.empty() ? 1 : search.values.back();
  if (last <= first) last = first + 1;
  // high starts at the allowed risk, so the axis top is always derived from at least the dashed
  // line's level.
  double high = search.max_risk;
  // Each evaluation's interval as a vertical bar; one of them named in the legend.
  for (std::size_t i = 0; i < search.values.size(); ++i) {
    // low, high and estimate are read at every index of values, so each must be at least as long
    // as values.
    QLineSeries* bar =
        AddLine(chart, "95 % interval (Wilson)", {search.values[i], search.values[i]},
                {100 * search.low[i], 100 * search.high[i]}, style::kOrange, 3);
    if (i > 0) HideFromLegend(chart, bar);
    series.push_back(bar);
    high = std::max({high, search.high[i], search.estimate[i]});
  }
  auto* dots = new QScatterSeries(&chart);
  dots->setName(LabelText("Estimated risk of an evaluation"));
  for (std::size_t i = 0; i < search.values.size(); ++i)
    dots->append(search.values[i], 100 * search.estimate[i]);
  dots->setColor(style::kVermillion);
  dots->setBorderColor(style::kVermillion);
  dots->setMarkerSize(9);
  chart.addSeries(dots);
  series.push_back(dots);
  // The top adds 5 % headroom above the highest percentage, is at least 1 % so an all-zero search
  // still has a span, and is capped at 100.
  const double top = std::min(100.0, NiceCeiling(std::max(100 * high * 1.05, 1.0)));
  series.push_back(AddLine(chart,
                           "Risk allowed: " + QString::number(100 * search.max_risk, 'g', 6) + " %",
                           {first, last}, {100 * search.max_risk, 100 * search.max_risk},
                           style::kBlack, 2, Qt::DashLine));
  // The found-value line spans the axis's full height, from 0 to top.
  if (search.value)
    series.push_back(AddLine(chart, "Value found: " + QString::number(*search.value, 'g', 6),
                             {*search.value, *search.value}, {0, top}, style::kBlue, 2,
                             Qt::DotLine));

  auto* x = new QValueAxis;
  const double pad = (last - first) * 0.04;
  x->setRange(first - pad, last + pad);
  x->setTickType(QValueAxis::TicksDynamic);
  // Anchoring ticks at 0 puts the labels on multiples of the interval, not on the padded left end
  // of the range.
  x->setTickAnchor(0);
  x->setTickInterval(NiceCeiling((last - first) / 7));
  x->setLabelFormat("%.4g");
  style::StyleAxis(*x, LabelText(SweepParameterTitle(search.parameter)));
  chart.addAxis(x, Qt::AlignBottom);
  auto* y = new QValueAxis;
  y->setRange(0, top);
  y->setTickCount(6);
  y->setLabelFormat("%.3g");
  style::StyleAxis(*y, LabelText(QString::fromStdString("Probability of " + search.risk + " (%)")));
  chart.addAxis(y, Qt::AlignLeft);
  for (QAbstractSeries* s : series) {
    s->attachAxis(x);
    s->attachAxis(y);
  }
}

}  // namespace lumaq
