// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/run_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "draw_reference.h"
#include "model/extended.h"
#include "model/failure_text.h"
#include "model/reset.h"
#include "model/window_surface.h"
#include "model/yearly_step.h"
#include "test_table.h"

namespace lumaq {
namespace {

using testing::FixedSeeds;
using testing::kDwindling;
using testing::kReferenceTable;
using testing::PopulationRow;
using testing::RecordingSurface;
using testing::StartWithTable;
using testing::TableTexts;
using Row = std::vector<std::string>;

struct Shown {
  std::string year_cell, old_pop, new_pop, year_growth, overall, mean, variance, extinctions,
      trials_run, added_share;
  Row row;
  float growth_sum, growth_sum_sq;
  std::uint32_t seed_after;
};

void ExpectShown(const MemorySurface& ui, const ModelState& m, const Shown& s) {
  EXPECT_EQ(ui.Cell(0, 4), s.year_cell);
  EXPECT_EQ(ui.Text(Control::OldPopBox), s.old_pop);
  EXPECT_EQ(ui.Text(Control::NewPopBox), s.new_pop);
  EXPECT_EQ(ui.Text(Control::YearGrowthBox), s.year_growth);
  EXPECT_EQ(ui.Text(Control::OverallGrowthBox), s.overall);
  EXPECT_EQ(ui.Text(Control::MeanAnnGrowthBox), s.mean);
  EXPECT_EQ(ui.Text(Control::Varbox), s.variance);
  EXPECT_EQ(ui.Text(Control::ExtinctionsBox), s.extinctions);
  EXPECT_EQ(ui.Text(Control::TrialsRunLbl), s.trials_run);
  EXPECT_EQ(ui.Text(Control::BCfracLabel), s.added_share);
  EXPECT_EQ(PopulationRow(ui), s.row);
  EXPECT_EQ(m.GrowthSum, s.growth_sum);
  EXPECT_EQ(m.GrowthSumSq, s.growth_sum_sq);
  EXPECT_EQ(m.GeneratorSeed, s.seed_after);
}

constexpr const char* kShareText = "Added mortality as % of total mortality as at start of year ";

// Trials 1, years 1, pressed five times after a reset, press k seeded 1000 + k. Every text
// below is the output of simulation_reference.py (stepping), which repeats the press with its
// own generator, loops, exact-fraction arithmetic rounded to extended and single by hand, and
// its own three-digit formatting.
TEST(RunDriverTest, SteppingFiveTimesWithOneTrialKeepsTheSums) {
  const Shown kPresses[] = {
      {" 2",
       "235",
       "250",
       "6.38%",
       "6.38%",
       "6.38%",
       "##",
       "0",
       "1 trials of 1 years run.",
       std::string(kShareText) + "1 = 21.4%",
       {"50", "28", "29", "25", "22", "19", "17", "13", "13", "11", "8", "5", "3", "3", "3", "1"},
       0x1.9882bap+2f,
       0x1.45f07ap+5f,
       322227063},
      {" 3",
       "250",
       "253",
       "1.2%",
       "7.66%",
       "3.79%",
       "13.4",
       "0",
       "1 trials of 2 years run.",
       std::string(kShareText) + "2 = 21.5%",
       {"33", "45", "25", "27", "22", "19", "16", "16", "12", "12", "9", "8", "3", "3", "0", "3"},
       0x1.e54f88p+2f,
       0x1.517598p+5f,
       2026585059},
      {" 4",
       "253",
       "249",
       "-1.58%",
       "5.96%",
       "2%",
       "16.3",
       "0",
       "1 trials of 3 years run.",
       std::string(kShareText) + "3 = 22%",
       {"44", "21", "40", "21", "25", "18", "18", "14", "15", "10", "9", "6", "5", "1", "2", "0"},
       0x1.801ffap+2f,
       0x1.6574ep+5f,
       3372119448},
      {" 5",
       "249",
       "246",
       "-1.2%",
       "4.68%",
       "1.2%",
       "13.5",
       "0",
       "1 trials of 4 years run.",
       std::string(kShareText) + "4 = 22%",
       {"44", "33", "17", "35", "19", "24", "18", "14", "11", "10", "8", "6", "4", "3", "0", "0"},
       0x1.330438p+2f,
       0x1.7111bcp+5f,
       1398545950},
      {" 6",
       "246",
       "282",
       "14.6%",
       "20%",
       "3.89%",
       "46.2",
       "0",
       "1 trials of 5 years run.",
       std::string(kShareText) + "5 = 22.3%",
       {"64", "32", "29", "16", "35", "15", "23", "18", "13", "10", "9", "8", "5", "3", "2", "0"},
       0x1.36e684p+4f,
       0x1.044abap+8f,
       1215870748},
  };
  ModelState m;
  RecordingSurface ui;
  StartWithTable(m, ui, kReferenceTable);
  const Clock clock = FixedSeeds({1000, 1001, 1002, 1003, 1004});
  for (int press = 0; press < 5; ++press) {
    SCOPED_TRACE("press " + std::to_string(press + 1));
    ui.events.clear();
    StartBtnClick(m, ui, clock);
    ExpectShown(ui, m, kPresses[press]);
    EXPECT_EQ(m.StatCount, press + 1);
    EXPECT_EQ(m.Year, press + 2);
    const std::vector<std::string> kEvents = {
        "StartBtn=RUNNING", "maximum 1",    "ProgressBar1 shown", "repaint ExtinctionsBox",
        "position 1",       "StartBtn=Run", "ProgressBar1 hidden"};
    EXPECT_EQ(ui.events, kEvents);
  }
  EXPECT_EQ(ui.Repaints(Control::ExtinctionsBox), 5);
  EXPECT_EQ(ui.StartTag(), 0);
  EXPECT_EQ(ui.Text(Control::StartBtn), "Run");
  EXPECT_FALSE(ui.Visible(Control::ProgressBar1));
}

// Trials 3, years 10, seed 777: from simulation_reference.py (several_trials). The boxes
// describe the third trial, the statistics all 30 years, and the share the end of the second
// trial (year 11), since it is shown before the start is restored.
TEST(RunDriverTest, SeveralTrialsRestoreTheStartPopulation) {
  ModelState m;
  RecordingSurface ui;
  StartWithTable(m, ui, kReferenceTable);
  const Row start = PopulationRow(ui);
  ui.SetText(Control::Runsbox, "10");
  ui.SetText(Control::NofTrialsBox, "3");

  StartBtnClick(m, ui, FixedSeeds({777}));

  ExpectShown(
      ui, m,
      {" 1", "330", "330", "0%", "####", "3.81%", "9.62", "0", "3 trials of up to 10 years run.",
       std::string(kShareText) + "11 = 21.8%", start, 0.0f, 0.0f, 401681767});
  EXPECT_EQ(m.Year, 1);
  EXPECT_EQ(m.StatCount, 30);
  EXPECT_EQ(m.Extinctions, 0);
  for (int a = 0; a < kAgeClasses; ++a) EXPECT_EQ(m.Pop[a], m.StartPop[a]) << a;
  EXPECT_EQ(ui.StartTag(), 0);
  const std::vector<std::string> kEvents = {
      "StartBtn=RUNNING",   "maximum 3",  "ProgressBar1 shown",     "position 1",
      "position 2",         "position 3", "repaint ExtinctionsBox", "StartBtn=Run",
      "ProgressBar1 hidden"};
  EXPECT_EQ(ui.events, kEvents);
}

// The same press with the per-female loops handed in, as the benchmarks make it: each year
// draws with them, and the run shows what the program's own draws show.
int per_female_years = 0;
void PerFemaleMortality(ModelState& m) {
  ++per_female_years;
  reference::MortalityAndAgeing(m);
}

TEST(RunDriverTest, DrawsHandedInRunEveryYearWithTheSameResults) {
  ModelState m;
  RecordingSurface ui;
  StartWithTable(m, ui, kReferenceTable);
  ui.SetText(Control::Runsbox, "10");
  ui.SetText(Control::NofTrialsBox, "3");
  ModelState own = m;
  RecordingSurface own_ui = ui;
  const YearDraws per_female{PerFemaleMortality, reference::Births};
  per_female_years = 0;

  StartBtnClick(m, ui, FixedSeeds({777}), nullptr, &per_female);
  StartBtnClick(own, own_ui, FixedSeeds({777}));

  EXPECT_EQ(per_female_years, 30);
  EXPECT_EQ(ui.events, own_ui.events);
  EXPECT_EQ(PopulationRow(ui), PopulationRow(own_ui));
  for (Control box : {Control::OldPopBox, Control::NewPopBox, Control::YearGrowthBox,
                      Control::MeanAnnGrowthBox, Control::Varbox, Control::BCfracLabel})
    EXPECT_EQ(ui.Text(box), own_ui.Text(box)) << ControlName(box);
  EXPECT_EQ(m.GeneratorSeed, 401681767u);
  EXPECT_EQ(own.GeneratorSeed, 401681767u);
}

// simulation_reference.py (dwindling), seed 1: the first and third trials die out; their
// unsimulated years count as zero growth in the mean and variance over 30 values.
TEST(RunDriverTest, SeveralTrialsCountTheirExtinctions) {
  ModelState m;
  MemorySurface ui;
  StartWithTable(m, ui, kDwindling);
  ui.SetText(Control::Runsbox, "10");
  ui.SetText(Control::NofTrialsBox, "3");

  StartBtnClick(m, ui, FixedSeeds({1}));

  ExpectShown(ui, m,
              {" 1",
               "2",
               "extinct",
               "-100%",
               "####",
               "-11.2%",
               "1.28E3",
               "2",
               "3 trials of up to 10 years run.",
               std::string(kShareText) + "11 = 0%",
               {"3", "2", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
               0.0f,
               0.0f,
               457552249});
  EXPECT_EQ(m.Extinctions, 0);  // cleared after being shown
}

TEST(RunDriverTest, SeveralTrialsStartFromThePopulationAtThePress) {
  ModelState m;
  MemorySurface ui;
  StartWithTable(m, ui, kReferenceTable);
  StartBtnClick(m, ui, FixedSeeds({1000}));  // one year on, as in the stepping test
  const Row advanced = PopulationRow(ui);
  const auto advanced_pop = m.Pop;
  ASSERT_NE(advanced, Row(kReferenceTable.females));

  ui.SetText(Control::Runsbox, "2");
  ui.SetText(Control::NofTrialsBox, "3");
  StartBtnClick(m, ui, FixedSeeds({5}));

  EXPECT_EQ(PopulationRow(ui), advanced);
  EXPECT_EQ(m.Pop, advanced_pop);
  EXPECT_EQ(ui.Cell(0, 4), " 1");
}

TEST(RunDriverTest, TrialsZeroShowsAndHidesTheBarAndSimulatesNothing) {
  ModelState m;
  RecordingSurface ui;
  StartWithTable(m, ui, kReferenceTable);
  const ModelState before = m;
  ui.SetText(Control::NofTrialsBox, "0");

  StartBtnClick(m, ui, FixedSeeds({31}));

  const std::vector<std::string> kEvents = {"StartBtn=RUNNING", "maximum 0", "ProgressBar1 shown",
                                            "StartBtn=Run", "ProgressBar1 hidden"};
  EXPECT_EQ(ui.events, kEvents);
  EXPECT_EQ(m.Pop, before.Pop);
  EXPECT_EQ(m.Year, 1);
  EXPECT_EQ(m.GeneratorSeed, 31u);  // seeded, but nothing drawn
  EXPECT_EQ(ui.Text(Control::NewPopBox), "##");
  EXPECT_EQ(ui.Text(Control::TrialsRunLbl), "No trials run.");
  EXPECT_EQ(ui.ProgressMaximum(), 0);
}

TEST(RunDriverTest, YearsZeroRunsNothingButClearsWhatThePressClears) {
  struct Case {
    const char* trials;
    const char* years;
    std::int32_t tag;
    bool sums_cleared;
  };
  for (const Case& c :
       {Case{"1", "0", 0, false}, Case{"3", "abc", 1, true}, Case{"2", "-4", 1, true}}) {
    SCOPED_TRACE(std::string(c.trials) + " trials of " + c.years);
    ModelState m;
    RecordingSurface ui;
    StartWithTable(m, ui, kReferenceTable);
    StartBtnClick(m, ui, FixedSeeds({1000}));  // a year on: sums and a seed to keep
    m.Extinctions = 4;
    const ModelState before = m;
    ui.events.clear();
    ui.SetText(Control::NofTrialsBox, c.trials);
    ui.SetText(Control::Runsbox, c.years);

    StartBtnClick(m, ui, FixedSeeds({}));  // the clock is not read

    EXPECT_TRUE(ui.events.empty());
    EXPECT_EQ(ui.Text(Control::StartBtn), "Run");
    EXPECT_EQ(m.Extinctions, 0);
    EXPECT_EQ(ui.StartTag(), c.tag);
    EXPECT_EQ(m.GrowthSum, c.sums_cleared ? 0.0f : before.GrowthSum);
    EXPECT_EQ(m.GrowthSumSq, c.sums_cleared ? 0.0f : before.GrowthSumSq);
    EXPECT_EQ(m.Pop, before.Pop);
    EXPECT_EQ(m.Year, before.Year);
    EXPECT_EQ(m.GeneratorSeed, before.GeneratorSeed);
  }
}

// The bar refuses a negative maximum. Everything before it stays done (Extinctions cleared,
// the generator seeded), nothing is simulated, and the caption goes back to "Run" rather than
// claiming a run that is not happening.
TEST(RunDriverTest, NegativeTrialsFailAtTheProgressBarAndPutTheCaptionBack) {
  ModelState m;
  RecordingSurface ui;
  StartWithTable(m, ui, kReferenceTable);
  m.Extinctions = 2;
  const ModelState before = m;
  ui.SetText(Control::NofTrialsBox, "-1");

  try {
    StartBtnClick(m, ui, FixedSeeds({64}));
    ADD_FAILURE() << "no failure";
  } catch (const EPropertyError& e) {
    EXPECT_EQ(ErrorBoxText(e.what()), "TProgressBar property out of range.");
  }
  const std::vector<std::string> kEvents = {"StartBtn=RUNNING", "maximum -1", "StartBtn=Run",
                                            "ProgressBar1 hidden"};
  EXPECT_EQ(ui.events, kEvents);
  EXPECT_EQ(ui.Text(Control::StartBtn), "Run");
  EXPECT_FALSE(ui.Visible(Control::ProgressBar1));
  EXPECT_EQ(ui.ProgressMaximum(), 100);
  EXPECT_EQ(m.Trials, -1);
  EXPECT_EQ(m.Extinctions, 0);
  EXPECT_EQ(ui.StartTag(), 0);
  EXPECT_EQ(m.GeneratorSeed, 64u);
  EXPECT_EQ(m.Pop, before.Pop);
  EXPECT_EQ(m.Year, 1);
  EXPECT_EQ(ui.Text(Control::NewPopBox), "##");
}

TEST(RunDriverTest, AFaultDuringTheRunAlsoPutsTheCaptionBack) {
  ModelState m;
  RecordingSurface ui;
  StartWithTable(m, ui, kReferenceTable);
  m.AddedMort[0] = 1e36f;  // 400 females weigh 4E38: beyond the single range
  m.Pop[0] = 400;

  EXPECT_THROW(StartBtnClick(m, ui, FixedSeeds({1})), EOverflow);
  EXPECT_EQ(ui.Text(Control::StartBtn), "Run");
  EXPECT_FALSE(ui.Visible(Control::ProgressBar1));
  EXPECT_EQ(m.Year, 1);  // the share comes before the first year
}

// Several trials count Trials * Years growth values; both products below leave the 32-bit
// range (4 * 2^30 would even wrap to 0). Every trial dies out in its first year (only class
// 15 is populated), so each adds -100 and the rest count as zero. Texts from
// simulation_reference.py (large_counts).
TEST(RunDriverTest, StatisticsOverCountsBeyond32Bits) {
  struct Case {
    const char* trials;
    const char* years;
    std::int64_t count;
    const char* mean;
    const char* variance;
    const char* label;
  };
  for (const Case& c : {Case{"3", "1000000000", 3'000'000'000, "-1E-7%", "1E-5",
                             "3 trials of up to 1000000000 years run."},
                        Case{"4", "1073741824", 4'294'967'296, "-9.31E-8%", "9.31E-6",
                             "4 trials of up to 1073741824 years run."}}) {
    SCOPED_TRACE(c.label);
    ModelState m;
    MemorySurface ui;
    StartWithTable(m, ui, {.natural = {}, .added = {}, .births = {}, .females = {}});
    ui.SetCell(16, 4, "2");
    ResetFromTable(m, ui);
    ui.SetText(Control::NofTrialsBox, c.trials);
    ui.SetText(Control::Runsbox, c.years);

    StartBtnClick(m, ui, FixedSeeds({1}));

    EXPECT_EQ(m.StatCount, c.count);
    EXPECT_EQ(ui.Text(Control::MeanAnnGrowthBox), c.mean);
    EXPECT_EQ(ui.Text(Control::Varbox), c.variance);
    EXPECT_EQ(ui.Text(Control::TrialsRunLbl), c.label);
    EXPECT_EQ(ui.Text(Control::ExtinctionsBox), c.trials);
  }
}

}  // namespace
}  // namespace lumaq
