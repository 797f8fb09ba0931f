// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The risk statistics against values worked out by hand or by a separate computation.
#include "study/risk_statistics.h"

#include <gtest/gtest.h>

#include <string>

namespace lumaq {
namespace {

// Wilson intervals at z = 1.959964 from a 40-digit decimal computation of
// (p + z^2/2n -+ z sqrt(p(1-p)/n + z^2/4n^2)) / (1 + z^2/n); for k = 0 the upper bound is
// z^2 / (n + z^2) (3.841458820416 / 13.841458820416 for n = 10), and for k = n the lower
// bound is n / (n + z^2).
TEST(RiskStatisticsTest, WilsonIntervalMatchesWorkedCases) {
  struct Case {
    std::int64_t k, n;
    double low, high;
  };
  const Case kCases[] = {
      {0, 10, 0.0, 0.2775328030260577},
      {10, 10, 0.7224671969739422, 1.0},
      {3, 10, 0.107791266556394, 0.6032218546540291},
      {0, 1, 0.0, 0.7934506882081973},
      {1, 1, 0.20654931179180275, 1.0},
      {50, 100, 0.40383152963549296, 0.596168470364507},
      {996, 1000, 0.9897604436522743, 0.9984434118703972},
      {1, 1000, 0.00017654636867653673, 0.005642558659926143},
      {7, 40, 0.08745413698495558, 0.31949990461304584},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.k) + " of " + std::to_string(c.n));
    const Probability p = WilsonInterval(c.k, c.n);
    EXPECT_DOUBLE_EQ(p.estimate, static_cast<double>(c.k) / c.n);
    EXPECT_NEAR(p.ci95_low, c.low, 1e-13);
    EXPECT_NEAR(p.ci95_high, c.high, 1e-13);
    EXPECT_LE(p.ci95_low, p.estimate);
    EXPECT_GE(p.ci95_high, p.estimate);
  }
  // The ends are exact, not merely near.
  EXPECT_EQ(WilsonInterval(0, 7).ci95_low, 0.0);
  EXPECT_EQ(WilsonInterval(7, 7).ci95_high, 1.0);
}

// Sorted values x[0..n-1], h = (n - 1) p: by hand, and as Python's
// statistics.quantiles(method="inclusive") gives them.
TEST(RiskStatisticsTest, PercentilesInterpolateBetweenOrderStatistics) {
  struct Case {
    const char* name;
    std::map<std::int64_t, std::int64_t> counts;
    double p5, p25, median, p75, p95;
  };
  const Case kCases[] = {
      {"1..5", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, 1.2, 2, 3, 4, 4.8},
      {"three 0 and a 10", {{0, 3}, {10, 1}}, 0, 0, 0, 2.5, 8.5},
      {"one value", {{7, 1}}, 7, 7, 7, 7, 7},
      {"ten values",
       {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {7, 1}, {9, 1}, {12, 1}, {1000000, 1}},
       0.45,
       2.25,
       4.5,
       8.5,
       550005.4},
      {"negative", {{-4, 2}, {6, 2}}, -4, -4, 1, 6, 6},
      {"0 to 10",
       {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}},
       0.5,
       2.5,
       5,
       7.5,
       9.5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(Percentile(c.counts, 5), c.p5, 1e-9);
    EXPECT_NEAR(Percentile(c.counts, 25), c.p25, 1e-9);
    EXPECT_NEAR(Percentile(c.counts, 50), c.median, 1e-9);
    EXPECT_NEAR(Percentile(c.counts, 75), c.p75, 1e-9);
    EXPECT_NEAR(Percentile(c.counts, 95), c.p95, 1e-9);
    EXPECT_EQ(Percentile(c.counts, 0), c.counts.begin()->first);
    EXPECT_EQ(Percentile(c.counts, 100), c.counts.rbegin()->first);
  }
  // h is exact: the 95th percentile of 0 .. 10 is 9.5 itself, not a neighbour of it.
  EXPECT_EQ(Percentile(kCases[5].counts, 95), 9.5);
}

// 10 trials of 5 years: one extinct in year 2, two in year 4; final totals three 0, five 100,
// two 2,000,000.
PressRecord HandMadePress() {
  PressRecord r;
  r.seed = 99;
  r.trials = 10;
  r.years = 5;
  r.trials_ended = 10;
  r.extinctions = 3;
  r.passed_cap = 2;
  r.extinct_in_year = {{2, 1}, {4, 2}};
  r.first_below_in_year = {{1, 2}, {2, 1}, {4, 2}};
  r.final_totals = {{0, 3}, {100, 5}, {2'000'000, 2}};
  r.growth_mean = 1.5;
  r.complete = true;
  return r;
}

TEST(RiskStatisticsTest, PressSummaryFromCounts) {
  const PressSummary s = SummarizePress(HandMadePress(), 2, 50);
  EXPECT_EQ(s.press, 2);
  EXPECT_EQ(s.seed, 99u);
  EXPECT_EQ(s.extinctions, 3);
  EXPECT_EQ(s.passed_cap, 2);
  ASSERT_TRUE(s.extinction_probability);
  EXPECT_DOUBLE_EQ(s.extinction_probability->estimate, 0.3);
  EXPECT_NEAR(s.extinction_probability->ci95_low, 0.107791266556394, 1e-13);

  // Cumulative: 0, 1, 1, 3, 3 of 10.
  const double kEstimates[] = {0, 0.1, 0.1, 0.3, 0.3};
  ASSERT_EQ(s.extinct_by_year.size(), 5u);
  for (int y = 1; y <= 5; ++y) {
    EXPECT_EQ(s.extinct_by_year[y - 1].year, y);
    EXPECT_DOUBLE_EQ(s.extinct_by_year[y - 1].probability.estimate, kEstimates[y - 1]) << y;
  }
  EXPECT_NEAR(s.extinct_by_year[0].probability.ci95_high, 0.2775328030260577, 1e-13);
  EXPECT_NEAR(s.extinct_by_year[4].probability.ci95_high, 0.6032218546540291, 1e-13);

  // Years 2, 4, 4.
  ASSERT_TRUE(s.years_to_extinction);
  EXPECT_DOUBLE_EQ(s.years_to_extinction->mean, 10.0 / 3);
  EXPECT_EQ(s.years_to_extinction->min, 2);
  EXPECT_EQ(s.years_to_extinction->median, 4);
  EXPECT_EQ(s.years_to_extinction->max, 4);

  // 0 0 0 100 100 100 100 100 2e6 2e6: mean 4,000,500 / 10; p25 at h = 2.25 lies a quarter
  // of the way from 0 to 100.
  ASSERT_TRUE(s.final_total);
  EXPECT_DOUBLE_EQ(s.final_total->mean, 400050);
  EXPECT_DOUBLE_EQ(s.final_total->p5, 0);
  EXPECT_DOUBLE_EQ(s.final_total->p25, 25);
  EXPECT_DOUBLE_EQ(s.final_total->median, 100);
  EXPECT_DOUBLE_EQ(s.final_total->p75, 100);
  EXPECT_DOUBLE_EQ(s.final_total->p95, 2'000'000);

  EXPECT_EQ(s.growth_mean, 1.5);
  EXPECT_FALSE(s.growth_variance);

  // Below 50: 2 in year 1, 1 in year 2, 2 in year 4: 5 of 10, by year 2 3 5 5 5.
  ASSERT_TRUE(s.quasi_extinction);
  EXPECT_EQ(s.quasi_extinction->threshold, 50);
  EXPECT_EQ(s.quasi_extinction->trials_below, 5);
  EXPECT_DOUBLE_EQ(s.quasi_extinction->probability->estimate, 0.5);
  const double kBelow[] = {0.2, 0.3, 0.3, 0.5, 0.5};
  ASSERT_EQ(s.quasi_extinction->by_year.size(), 5u);
  for (int y = 1; y <= 5; ++y)
    EXPECT_DOUBLE_EQ(s.quasi_extinction->by_year[y - 1].probability.estimate, kBelow[y - 1]);
}

TEST(RiskStatisticsTest, WithoutTrialsOrExtinctionsTheirFiguresAreAbsent) {
  PressRecord none;
  none.years = 5;
  none.complete = true;
  const PressSummary empty = SummarizePress(none, 1, std::nullopt);
  EXPECT_FALSE(empty.extinction_probability);
  EXPECT_TRUE(empty.extinct_by_year.empty());
  EXPECT_FALSE(empty.final_total);
  EXPECT_FALSE(empty.years_to_extinction);
  EXPECT_FALSE(empty.quasi_extinction);

  PressRecord survivors = HandMadePress();
  survivors.extinctions = 0;
  survivors.extinct_in_year.clear();
  const PressSummary s = SummarizePress(survivors, 1, std::nullopt);
  EXPECT_FALSE(s.years_to_extinction);
  ASSERT_EQ(s.extinct_by_year.size(), 5u);
  EXPECT_EQ(s.extinct_by_year.back().probability.estimate, 0);
}

// A curve of more than kCurveYearsLimit years keeps the years where it rises and the last.
TEST(RiskStatisticsTest, LongCurvesKeepOnlyTheirSteps) {
  const std::int32_t years = kCurveYearsLimit + 200'000;
  const auto curve = CumulativeCurve({{5, 1}, {150'000, 1}}, 4, years);
  ASSERT_EQ(curve.size(), 3u);
  EXPECT_EQ(curve[0].year, 5);
  EXPECT_EQ(curve[0].probability.estimate, 0.25);
  EXPECT_EQ(curve[1].year, 150'000);
  EXPECT_EQ(curve[1].probability.estimate, 0.5);
  EXPECT_EQ(curve[2].year, years);
  EXPECT_EQ(curve[2].probability.estimate, 0.5);
  EXPECT_EQ(CumulativeCurve({}, 4, kCurveYearsLimit).size(),
            static_cast<std::size_t>(kCurveYearsLimit));
}

}  // namespace
}  // namespace lumaq
