// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/histogram_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "charts/chart_parts.h"
#include "charts/chart_style.h"
#include "charts/html_text.h"
#include "model/table_rows.h"

namespace lumaq {

namespace {

using namespace chart_parts;
namespace style = chart_style;

// The smallest round whole width (1, 2, 2.5 or 5 times a power of ten) that covers `span`
// values in at most `most` bins.
std::int64_t RoundWidth(std::int64_t span, int most) {
  // Widths are tried in increasing order (1, 2, 5, 10, 20, 25, 50, 100 and so on), and the first
  // whose bin count fits is returned; e.g. span 100, most 15: widths 1, 2 and 5 need 100, 50 and
  // 20 bins, and 10 needs 10, so 10.
  for (std::int64_t power = 1;; power *= 10)
    for (const std::int64_t times4 : {4, 8, 10, 20}) {  // 1, 2, 2.5, 5 times the power, * 4
      if (times4 * power % 4 != 0) continue;            // 2.5 is whole from 10 on
      const std::int64_t width = times4 * power / 4;
      if ((span + width - 1) / width <= most) return width;
    }
}

// A whole-number axis of trials from 0 to a round top at or above `high`.
QCategoryAxis* TrialsAxis(double high, const QString& title) {
  const double step = RoundStep(std::max(high, 1.0), std::min(4.0, std::ceil(high)), 10, true);
  // The top is the first multiple of `step` at or above high (at least 1), and never below one
  // step; the 1e-9 keeps an exact multiple from rising a step through rounding, e.g. step 10: high
  // 37 gives 40, high 40 stays 40.
  const double top = std::max(step, std::ceil(std::max(high, 1.0) / step - 1e-9) * step);
  std::vector<AxisTick> ticks;
  // Half a step of slack keeps the tick at `top` when i * step lands a hair above it through
  // floating rounding.
  for (int i = 0; i * step <= top + step / 2; ++i)
    ticks.push_back({i * step, GroupedNumber(i * step)});
  return NumberAxis(0, top, ticks, title);
}

}  // namespace

std::vector<HistogramBin> RoundBins(const std::map<std::int64_t, std::int64_t>& counts,
                                    std::int64_t low, std::int64_t high, int most) {
  std::vector<HistogramBin> bins;
  if (high < low) return bins;
  // The span counts both ends: low 1, high 95 is 95 values, which with at most 15 bins gives width
  // 10 and bins 1–10 up to 91–95, the last one cut at `high`.
  const std::int64_t width = RoundWidth(high - low + 1, most);
  for (std::int64_t first = low; first <= high; first += width) {
    const std::int64_t last = std::min(high, first + width - 1);
    HistogramBin bin;
    bin.label =
        first == last ? GroupedInteger(first) : GroupedInteger(first) + "–" + GroupedInteger(last);
    // The map is sorted, so this visits just the keys from first to last; counts outside low ..
    // high never reach a bin.
    for (auto it = counts.lower_bound(first); it != counts.end() && it->first <= last; ++it)
      bin.trials += it->second;
    bins.push_back(bin);
  }
  return bins;
}

HistogramSeries YearsToExtinctionHistogram(const std::map<std::int32_t, std::int64_t>& extinct,
                                           std::int64_t years) {
  std::map<std::int64_t, std::int64_t> counts(extinct.begin(), extinct.end());
  HistogramSeries h;
  h.what = "Years to extinction of the trials that died out";
  h.x_axis = "Year of extinction";
  // At least year 1, so a run of zero years still has one bin.
  h.bins = RoundBins(counts, 1, std::max<std::int64_t>(1, years), 15);
  return h;
}

HistogramSeries FinalTotalHistogram(const std::map<std::int64_t, std::int64_t>& totals,
                                    std::int64_t cap) {
  HistogramSeries h;
  h.what = "Females at the end of each trial";
  h.x_axis = "Final total (females)";
  std::int64_t largest = 0;
  HistogramBin zero{"0", 0}, past{"> " + GroupedInteger(cap), 0};
  std::map<std::int64_t, std::int64_t> within;
  for (const auto& [total, trials] : totals) {
    // Totals at or below zero go on the 0 bar, which is always shown, while the past-cap bar is
    // added only when it holds trials.
    if (total <= 0)
      zero.trials += trials;
    else if (total > cap)
      past.trials += trials;
    else
      within[total] += trials, largest = std::max(largest, total);
  }
  h.bins.push_back(zero);
  // Without any total in 1 .. cap there are no round bins; when there are, they end at the largest
  // total seen, not at `cap`.
  if (largest > 0) {
    const std::vector<HistogramBin> bins = RoundBins(within, 1, largest, 12);
    h.bins.insert(h.bins.end(), bins.begin(), bins.end());
  }
  if (past.trials > 0) h.bins.push_back(past);
  return h;
}

void FillHistogramChart(QChart& chart, const HistogramSeries& histogram,
                        const RunCaption& caption) {
  ClearChart(chart);
  style::ApplyChartStyle(chart);
  chart.setTitle(ChartTitle(QString::fromStdString(histogram.what), caption));
  auto* set = new QBarSet(LabelText("Trials"));
  set->setColor(style::kBlue);
  set->setBorderColor(style::kBlue);
  QStringList labels;
  // The largest bin count sets the top of the trials axis; with every bin empty, TrialsAxis still
  // takes 1 as its high.
  std::int64_t most = 0;
  for (const HistogramBin& bin : histogram.bins) {
    set->append(static_cast<double>(bin.trials));
    labels << LabelText(QString::fromStdString(bin.label));
    most = std::max(most, bin.trials);
  }
  auto* bars = new QBarSeries(&chart);
  bars->setBarWidth(0.9);
  bars->append(set);
  chart.addSeries(bars);
  chart.legend()->setVisible(false);  // one set: the axis says what the bars count
  auto* x = new QBarCategoryAxis;
  x->append(labels);
  style::StyleAxis(*x, LabelText(QString::fromStdString(histogram.x_axis)));
  chart.addAxis(x, Qt::AlignBottom);
  QCategoryAxis* y = TrialsAxis(static_cast<double>(most), "Trials");
  chart.addAxis(y, Qt::AlignLeft);
  // Qt attaches an axis to a series only once the axis has been added to the chart, so these calls
  // follow addAxis.
  bars->attachAxis(x);
  bars->attachAxis(y);
}

void FillClassBarChart(QChart& chart, const std::string& title, const std::string& y_title,
                       const std::vector<ClassBars>& sets) {
  ClearChart(chart);
  style::ApplyChartStyle(chart);
  chart.setTitle(LabelText(QString::fromStdString(title)));
  const QColor colors[] = {style::kBlue, style::kOrange, style::kGreen};
  auto* bars = new QBarSeries(&chart);
  // Starting both bounds at 0 keeps 0 inside the value axis whatever the signs of the values.
  double low = 0, high = 0;
  std::size_t classes = 0;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    auto* set = new QBarSet(LabelText(QString::fromStdString(sets[i].name)));
    set->setColor(colors[i % 3]);
    set->setBorderColor(colors[i % 3]);
    for (double v : sets[i].values) {
      set->append(v);
      low = std::min(low, v);
      high = std::max(high, v);
    }
    // The category count is the longest set's length; a shorter set has no bar in the later
    // classes.
    classes = std::max(classes, sets[i].values.size());
    bars->append(set);
  }
  chart.addSeries(bars);
  auto* x = new QBarCategoryAxis;
  for (std::size_t a = 0; a < classes; ++a) x->append(QString::number(a));
  style::StyleAxis(*x, kTableRows[0].label);
  chart.addAxis(x, Qt::AlignBottom);
  auto* y = new QValueAxis;
  // All values zero gives 0 .. 1, so the range is never empty; applyNiceNumbers below may then
  // widen the range and change the six ticks.
  y->setRange(low < 0 ? -NiceCeiling(-low) : 0, high > 0 ? NiceCeiling(high) : 1);
  y->setTickCount(6);
  y->applyNiceNumbers();
  style::StyleAxis(*y, LabelText(QString::fromStdString(y_title)));
  chart.addAxis(y, Qt::AlignLeft);
  bars->attachAxis(x);
  bars->attachAxis(y);
}

}  // namespace lumaq
