// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The histograms of how the trials ended and the bar charts of the analysis: bins worked out by
// hand, and what the charts draw from them.
#include "charts/histogram_chart.h"

#include <gtest/gtest.h>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <numeric>

#include "chart_test_support.h"
#include "charts/chart_render.h"

namespace lumaq {
namespace {

std::vector<std::string> Labels(const HistogramSeries& h) {
  std::vector<std::string> labels;
  for (const HistogramBin& bin : h.bins) labels.push_back(bin.label);
  return labels;
}

std::vector<std::int64_t> Trials(const HistogramSeries& h) {
  std::vector<std::int64_t> trials;
  for (const HistogramBin& bin : h.bins) trials.push_back(bin.trials);
  return trials;
}

TEST(Histogram, YearsToExtinctionInRoundBinsOverTheRun) {
  struct Case {
    std::map<std::int32_t, std::int64_t> extinct;
    std::int64_t years;
    std::vector<std::string> labels;
    std::vector<std::int64_t> trials;
  } cases[] = {
      // 40 years in at most 15 bins: a width of 5 (2.5 is no whole width).
      {{{3, 2}, {5, 1}, {6, 4}, {40, 1}},
       40,
       {"1–5", "6–10", "11–15", "16–20", "21–25", "26–30", "31–35", "36–40"},
       {3, 4, 0, 0, 0, 0, 0, 1}},
      // A run of one year: one bin.
      {{{1, 7}}, 1, {"1"}, {7}},
      // 12 years, one bin a year; 100 years, bins of 10; 1,000 years, bins of 100 (the
      // last one short).
      {{{12, 1}},
       12,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {{{10, 1}, {11, 2}, {100, 3}},
       100,
       {"1–10", "11–20", "21–30", "31–40", "41–50", "51–60", "61–70", "71–80", "81–90", "91–100"},
       {1, 2, 0, 0, 0, 0, 0, 0, 0, 3}},
      {{{999, 1}},
       1005,
       {"1–100", "101–200", "201–300", "301–400", "401–500", "501–600", "601–700", "701–800",
        "801–900", "901–1,000", "1,001–1,005"},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.years);
    const HistogramSeries h = YearsToExtinctionHistogram(c.extinct, c.years);
    EXPECT_EQ(Labels(h), c.labels);
    EXPECT_EQ(Trials(h), c.trials);
  }
}

TEST(Histogram, FinalTotalsCountZeroAndThePastTheCapOnBarsOfTheirOwn) {
  // 3 extinct, totals 1 .. 62, and 2 trials past the cap.
  const std::map<std::int64_t, std::int64_t> totals = {{0, 3},  {1, 1},       {10, 2},     {11, 1},
                                                       {62, 4}, {1000001, 1}, {1000450, 1}};
  const HistogramSeries h = FinalTotalHistogram(totals);
  EXPECT_EQ(Labels(h), (std::vector<std::string>{"0", "1–10", "11–20", "21–30", "31–40", "41–50",
                                                 "51–60", "61–62", "> 1,000,000"}));
  EXPECT_EQ(Trials(h), (std::vector<std::int64_t>{3, 3, 1, 0, 0, 0, 0, 4, 2}));
  // Every trial once.
  const auto trials = Trials(h);
  EXPECT_EQ(std::accumulate(trials.begin(), trials.end(), std::int64_t{0}), 13);

  // All extinct: the bar of 0 alone; all past the cap: 0 and the cap's bar.
  EXPECT_EQ(Labels(FinalTotalHistogram({{0, 5}})), std::vector<std::string>{"0"});
  EXPECT_EQ(Trials(FinalTotalHistogram({{1200000, 5}})), (std::vector<std::int64_t>{0, 5}));
}

TEST(HistogramChart, DrawsOneBarABinWithItsLabel) {
  QChart chart;
  HistogramSeries h;
  h.what = "Years to extinction of the trials that died out";
  h.x_axis = "Year of extinction";
  h.bins = {{"1–5", 3}, {"6–10", 12}, {"11–15", 0}};
  FillHistogramChart(chart, h, {"herd.lmq", 300, 15, "4", ""});
  ASSERT_EQ(chart.series().size(), 1);
  auto* bars = qobject_cast<QBarSeries*>(chart.series().front());
  ASSERT_NE(bars, nullptr);
  ASSERT_EQ(bars->barSets().size(), 1);
  const QBarSet* set = bars->barSets().front();
  ASSERT_EQ(set->count(), 3);
  EXPECT_EQ(set->at(0), 3);
  EXPECT_EQ(set->at(1), 12);
  EXPECT_EQ(set->at(2), 0);
  auto* x = qobject_cast<QBarCategoryAxis*>(testing::AxisOf(chart, Qt::Horizontal));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->categories(), (QStringList{"1–5", "6–10", "11–15"}));
  EXPECT_EQ(x->titleText(), "Year of extinction");
  // The trials' axis holds the highest bar, labelled in whole numbers.
  const QStringList y = testing::AxisLabels(testing::AxisOf(chart, Qt::Vertical));
  ASSERT_FALSE(y.isEmpty());
  EXPECT_EQ(y.front(), "0");
  EXPECT_GE(y.back().toInt(), 12);
  const QStringList texts = testing::SvgTexts(RenderChart(chart, ChartFormat::kSvg));
  for (const char* text :
       {"Years to extinction of the trials that died out", "herd.lmq, 300 trials, 15 years, seed 4",
        "Year of extinction", "Trials", "6–10"})
    EXPECT_TRUE(texts.contains(text)) << text << ": " << texts.join(" | ").toStdString();
}

TEST(ClassBarChart, DrawsEachSetByAgeClass) {
  QChart chart;
  std::vector<double> survival(16, 0.0), births(16, 0.0);
  survival[0] = 0.2;
  births[3] = 0.05;
  FillClassBarChart(chart, "Elasticity of λ by age class", "Proportional change of λ",
                    {{"Survival", survival}, {"Births", births}});
  ASSERT_EQ(chart.series().size(), 1);
  auto* bars = qobject_cast<QBarSeries*>(chart.series().front());
  ASSERT_NE(bars, nullptr);
  ASSERT_EQ(bars->barSets().size(), 2);
  EXPECT_EQ(bars->barSets()[0]->count(), 16);
  EXPECT_EQ(bars->barSets()[0]->at(0), 0.2);
  EXPECT_EQ(bars->barSets()[1]->at(3), 0.05);
  EXPECT_EQ(testing::LegendEntries(chart), (QStringList{"Survival", "Births"}));
  auto* x = qobject_cast<QBarCategoryAxis*>(testing::AxisOf(chart, Qt::Horizontal));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->count(), 16);
  EXPECT_EQ(x->categories().front(), "0");
  EXPECT_EQ(x->categories().back(), "15");
}

}  // namespace
}  // namespace lumaq
