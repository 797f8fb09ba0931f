// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The per-year bands of the trajectory chart against percentiles worked out by hand.
#include "charts/trajectory_bands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "charts/trajectory_chart.h"

namespace lumaq {
namespace {

TEST(SortedQuantile, InterpolatesBetweenOrderStatistics) {
  // Five values 10..50: position q*(n-1) = 4q between the order statistics.
  const std::vector<double> values = {10, 20, 30, 40, 50};
  struct Case {
    double q, expected;
  } cases[] = {{0, 10}, {0.05, 12}, {0.25, 20}, {0.5, 30}, {0.75, 40}, {0.95, 48}, {1, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.q);
    EXPECT_DOUBLE_EQ(SortedQuantile(values, c.q), c.expected);
  }
  EXPECT_EQ(SortedQuantile({}, 0.5), 0);
  EXPECT_EQ(SortedQuantile({7}, 0.95), 7);
}

TEST(BandsFromTotals, CarriesStoppedTrialsAndSortsEachYear) {
  // Trial 2 dies out after year 1; trial 3 passes the cap at year 1 and stops there.
  const std::vector<std::vector<std::int64_t>> totals = {
      {100, 110, 120}, {100, 0}, {100, 1000001},
      {100, 90, 80},   {},  // a trial with no rows is left out
  };
  const TrajectoryBands bands = BandsFromTotals(totals, 2, 2);
  ASSERT_EQ(bands.median.size(), 3u);
  // Year 0: all 100.
  EXPECT_EQ(bands.p5[0], 100);
  EXPECT_EQ(bands.p95[0], 100);
  // Year 2 sorted: 0, 80, 120, above the cap; position q*3.
  EXPECT_DOUBLE_EQ(bands.median[2], 100);    // 80 + 0.5 * 40
  EXPECT_DOUBLE_EQ(bands.p25[2], 60);        // 0 + 0.75 * 80
  EXPECT_TRUE(std::isinf(bands.p75[2]));     // position 2.25: partly among trials above the cap
  EXPECT_DOUBLE_EQ(bands.p5[2], 0.15 * 80);  // position 0.15
  // Year 1 sorted: 0, 90, 110, above the cap.
  EXPECT_DOUBLE_EQ(bands.median[1], 100);
  EXPECT_TRUE(std::isinf(bands.p95[1]));
  EXPECT_EQ(bands.trials, 4);
  EXPECT_FALSE(bands.all_stopped_early);
  // The first two trials as drawn, only as far as they ran.
  ASSERT_EQ(bands.samples.size(), 2u);
  EXPECT_EQ(bands.samples[1], (std::vector<double>{100, 0}));
}

// A quantile that sits exactly on a total below the cap stays that total; one between two
// trials above the cap is above it too.
TEST(SortedQuantile, AboveTheCapIsInfinite) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> values = {10, 20, inf, inf, inf};
  EXPECT_DOUBLE_EQ(SortedQuantile(values, 0.25), 20);  // position 1 exactly
  EXPECT_TRUE(std::isinf(SortedQuantile(values, 0.3)));
  EXPECT_TRUE(std::isinf(SortedQuantile(values, 0.75)));
  EXPECT_TRUE(std::isinf(SortedQuantile(values, 1)));
}

// When every trial stopped early the bands end at the last year one ran.
TEST(BandsFromTotals, EndWhereTheLastTrialStopped) {
  const TrajectoryBands bands = BandsFromTotals({{5, 2, 0}, {5, 1, 1, 0}, {5, 0}}, 50);
  EXPECT_TRUE(bands.all_stopped_early);
  ASSERT_EQ(bands.median.size(), 4u);
  EXPECT_EQ(bands.p95.back(), 0);
}

TEST(BandsFromTotals, NoTrialsGiveNoBands) {
  EXPECT_TRUE(BandsFromTotals({}, 10).median.empty());
  EXPECT_TRUE(BandsFromTotals({{}, {}}, 10).median.empty());
}

TEST(SpansTwoOrders, ComparesLargestWithSmallestCountingZeroAsOne) {
  struct Case {
    std::vector<double> values;
    bool log;
  } cases[] = {
      {{1, 100}, false},     {{1, 101}, true},     {{0, 100}, false}, {{0, 101}, true},
      {{500, 40000}, false}, {{500, 50001}, true}, {{0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.values));
    TrajectoryBands bands;
    bands.p5 = bands.p25 = bands.median = bands.p75 = bands.p95 = c.values;
    EXPECT_EQ(SpansTwoOrders(bands), c.log);
  }
}

}  // namespace
}  // namespace lumaq
