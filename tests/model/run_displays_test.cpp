// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/run_displays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "model/memory_surface.h"
#include "model/reset.h"
#include "test_table.h"

namespace lumaq {
namespace {

using testing::StartWithTable;

// Class 0 has 10 females at 10 % natural and 30 % added mortality. By hand: the fractions are
// the singles 0.1f and 0.3f; 10 * 0.1f = 1.0000000149 stores as 1, and 10 * 0.3f lies exactly
// half-way between 3 and the next single and stores as the even 3; 100 * 3 / 4 = 75. Class 15
// (column 16) has 1000 females at 100 % and 100 %, which would give 50 if it were counted.
TEST(RunDisplaysTest, AddedShareWeighsClassesZeroToFourteen) {
  ModelState m;
  MemorySurface ui;
  StartWithTable(m, ui, {.natural = {"10"}, .added = {"30"}, .births = {}, .females = {"10"}});
  ui.SetCell(16, 4, "1000");
  for (int r = 1; r <= 2; ++r) ui.SetCell(16, r, "100");
  ResetFromTable(m, ui);
  m.Year = 7;

  ShowAddedShare(m, ui);
  EXPECT_EQ(ui.Text(Control::BCfracLabel),
            "Added mortality as % of total mortality as at start of year 7 = 75%");
}

TEST(RunDisplaysTest, AddedShareIsNotAvailableWithoutPositiveMortality) {
  struct Case {
    const char* name;
    const char* females;
    const char* natural;
    const char* added;
  };
  // No females; females without risks; a negative count making the weighted sum negative.
  for (const Case& c : {Case{"no females", "0", "10", "30"}, Case{"no risks", "10", "0", "0"},
                        Case{"negative count", "-10", "10", "30"}}) {
    SCOPED_TRACE(c.name);
    ModelState m;
    MemorySurface ui;
    StartWithTable(
        m, ui, {.natural = {c.natural}, .added = {c.added}, .births = {}, .females = {c.females}});

    ShowAddedShare(m, ui);
    EXPECT_EQ(ui.Text(Control::BCfracLabel), "Added mortality as % of total not available");
  }
}

TEST(RunDisplaysTest, PopulationOf9999OrMoreIsWrittenAsTenThousand) {
  ModelState m;
  m.Pop = {0, -5, 9998, 9999, 10000, 12000, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2147483647, 0};
  MemorySurface ui;
  WritePopulation(m, ui);
  const std::string expected[16] = {"0", "-5", "9998", ">10k ", ">10k ", ">10k ", "1", "0",
                                    "0", "0",  "0",    "0",     "0",     "0",     "0", ">10k "};
  for (int c = 1; c <= 16; ++c) EXPECT_EQ(ui.Cell(c, 4), expected[c - 1]) << "column " << c;
}

TEST(RunDisplaysTest, OverallGrowthOnlyForOneTrialFromAPositiveStart) {
  struct Case {
    std::int32_t start_total;
    std::int32_t trials;
    std::int64_t new_total;
    const char* shown;
  };
  for (const Case& c :
       {Case{200, 1, 250, "25%"}, Case{3, 1, 4, "33.3%"}, Case{200, 1, 0, "-100%"},
        Case{200, 2, 250, "####"}, Case{0, 1, 250, "####"}, Case{-4, 1, 250, "####"}}) {
    SCOPED_TRACE(c.shown);
    ModelState m;
    m.StartTotal = c.start_total;
    m.Trials = c.trials;
    m.NewTotal = c.new_total;
    MemorySurface ui;
    ShowOverallGrowth(m, ui);
    EXPECT_EQ(ui.Text(Control::OverallGrowthBox), c.shown);
  }
}

// Two values 10 and 20: mean 15, sample variance (500 - 900 / 2) / 1 = 50; with one value
// there is no variance.
TEST(RunDisplaysTest, RunStatsShowMeanVarianceAndExtinctions) {
  ModelState m;
  m.Trials = 1;
  m.Year = 3;
  m.StatCount = 2;
  m.GrowthSum = 30;
  m.GrowthSumSq = 500;
  m.Extinctions = 1;
  MemorySurface ui;
  ShowRunStats(m, ui);
  EXPECT_EQ(ui.Text(Control::MeanAnnGrowthBox), "15%");
  EXPECT_EQ(ui.Text(Control::Varbox), "50");
  EXPECT_EQ(ui.Text(Control::TrialsRunLbl), "1 trials of 2 years run.");
  EXPECT_EQ(ui.Text(Control::ExtinctionsBox), "1");
  EXPECT_EQ(ui.Repaints(Control::ExtinctionsBox), 1);

  m.Year = 2;
  m.StatCount = 1;
  m.GrowthSum = 10;
  ShowRunStats(m, ui);
  EXPECT_EQ(ui.Text(Control::MeanAnnGrowthBox), "10%");
  EXPECT_EQ(ui.Text(Control::Varbox), "##");
  EXPECT_EQ(ui.Text(Control::TrialsRunLbl), "1 trials of 1 years run.");
}

}  // namespace
}  // namespace lumaq
