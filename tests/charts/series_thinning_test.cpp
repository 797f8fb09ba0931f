// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/series_thinning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "../model/draw_test_seed.h"

namespace lumaq {
namespace {

std::vector<double> Years(std::size_t n) {
  std::vector<double> xs(n);
  for (std::size_t i = 0; i < n; ++i) xs[i] = static_cast<double>(i);
  return xs;
}

// A random walk with spikes: extremes that a thinning by stride would lose.
std::vector<double> Walk(std::size_t n, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> step(0, 1);
  std::vector<double> ys(n);
  double y = 0;
  for (std::size_t i = 0; i < n; ++i) {
    y += step(random);
    ys[i] = (i % 9973 == 17) ? y + 500 : y;
  }
  return ys;
}

TEST(ThinLineTest, ShortLinesComeBackAsTheyAre) {
  const std::vector<double> xs = Years(kMaxPlotPoints), ys = Walk(kMaxPlotPoints, 1);
  const PlotLine line = ThinLine(xs, ys);
  EXPECT_EQ(line.xs, xs);
  EXPECT_EQ(line.ys, ys);
}

// Every run of the long line keeps its first, last, lowest and highest point, in order: the
// thinned line reaches every extreme of the run it stands for and nothing beyond them.
TEST(ThinLineTest, KeepsEachRunsEndsAndExtremes) {
  const std::uint32_t seed = DrawTestSeed();
  const std::size_t n = 1'000'003;
  const std::vector<double> xs = Years(n), ys = Walk(n, seed);
  const PlotLine line = ThinLine(xs, ys);
  ASSERT_LE(line.xs.size(), kMaxPlotPoints);
  ASSERT_EQ(line.xs.size(), line.ys.size());
  EXPECT_TRUE(std::is_sorted(line.xs.begin(), line.xs.end()));
  EXPECT_EQ(line.xs.front(), 0);
  EXPECT_EQ(line.xs.back(), static_cast<double>(n - 1));
  for (std::size_t i = 0; i < line.xs.size(); ++i)
    EXPECT_EQ(line.ys[i], ys[static_cast<std::size_t>(line.xs[i])]);  // points of the line
  EXPECT_EQ(*std::max_element(line.ys.begin(), line.ys.end()),
            *std::max_element(ys.begin(), ys.end()));
  EXPECT_EQ(*std::min_element(line.ys.begin(), line.ys.end()),
            *std::min_element(ys.begin(), ys.end()));
  // Each spike of the walk is kept: it is its run's highest point.
  for (std::size_t i = 17; i < n; i += 9973)
    EXPECT_TRUE(std::binary_search(line.xs.begin(), line.xs.end(), static_cast<double>(i)))
        << "spike at " << i;
}

// The thinned band covers the band: at every x, some kept span reaches below its low and
// above its high.
TEST(ThinBandTest, NeverNarrowerThanTheBand) {
  const std::uint32_t seed = DrawTestSeed();
  const std::size_t n = 250'001;
  const std::vector<double> xs = Years(n), middle = Walk(n, seed);
  std::vector<double> low(n), high(n);
  for (std::size_t i = 0; i < n; ++i) {
    low[i] = middle[i] - 1 - static_cast<double>(i % 7);
    high[i] = middle[i] + 1 + static_cast<double>(i % 5);
  }
  const PlotBand band = ThinBand(xs, low, high);
  ASSERT_LE(band.xs.size(), kMaxPlotPoints);
  ASSERT_EQ(band.xs.front(), 0);
  ASSERT_EQ(band.xs.back(), static_cast<double>(n - 1));
  // The kept points come in pairs: a span from its first x to its last.
  ASSERT_EQ(band.xs.size() % 2, 0u);
  std::size_t span = 0;
  for (std::size_t i = 0; i < n; ++i) {
    while (band.xs[2 * span + 1] < xs[i]) ++span;
    ASSERT_LE(band.xs[2 * span], xs[i]);
    EXPECT_LE(band.low[2 * span], low[i]) << "x " << i;
    EXPECT_GE(band.high[2 * span], high[i]) << "x " << i;
  }
  const PlotBand short_band = ThinBand(Years(3), {1, 2, 3}, {4, 5, 6});
  EXPECT_EQ(short_band.low, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(short_band.high, (std::vector<double>{4, 5, 6}));
}

TEST(ThinMarksTest, KeepsTheFirstOfEachRun) {
  EXPECT_EQ(ThinMarks({1, 5, 9}, 3), (std::vector<double>{1, 5, 9}));
  EXPECT_EQ(ThinMarks({0, 1, 2, 3, 4, 5, 6}, 3), (std::vector<double>{0, 3, 5}));
}

}  // namespace
}  // namespace lumaq
