// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The charts window's record of the last press, fed by real presses of Run next to the recorder
// and the trajectory file lumaq-batch uses.
#include "study/last_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <string>
#include <vector>

#include "model/memory_surface.h"
#include "model/reset.h"
#include "model/run_displays.h"
#include "model/run_driver.h"
#include "model/test_table.h"
#include "params/file_test_support.h"
#include "study/observer_list.h"
#include "study/summary_json.h"
#include "study/trajectory_csv.h"

namespace lumaq {
namespace {

using testing::FixedSeeds;
using testing::Press;
using testing::ReadBytes;
using testing::Session;
using testing::StartWithTable;
using testing::TempFolder;

// Dies out within a few years: 40 % mortality, 3 + 2 females.
const testing::TableTexts kDwindling = {
    .natural = std::vector<std::string>(15, "40"),
    .added = {},
    .births = std::vector<std::string>(15, "50"),
    .females = {"3", "2"},
};

// Grows: 10 % mortality, many births, 30 females.
const testing::TableTexts kGrowing = {
    .natural = std::vector<std::string>(15, "10"),
    .added = {},
    .births = std::vector<std::string>(15, "40"),
    .females = {"10", "10", "10"},
};

// Every total the run reaches, across presses: year 0 of the first trial started, then each
// year's end.
class TotalsSeen : public RunObserver {
 public:
  void TrialStarted(std::int32_t, const ModelState& m) override {
    if (totals.empty()) totals.push_back(TotalFemales(m));
  }
  void YearEnded(std::int32_t, std::int32_t, const ModelState& m) override {
    totals.push_back(m.NewTotal);
  }
  std::vector<std::int64_t> totals;
};

// A press of several trials is recorded as lumaq-batch's recorder records it, and its data are
// the file lumaq-batch's --trajectories writes.
TEST(LastRunTest, APressIsWhatTheRecorderAndTheTrajectoryFileSee) {
  for (const std::uint32_t seed : {1u, 99u, 4000000000u}) {
    SCOPED_TRACE(seed);
    TempFolder folder;
    Session run;
    StartWithTable(run.m, run.ui, kDwindling);
    LastRunRecorder last;
    RunRecorder recorder;
    TrajectoryCsvWriter csv(folder.File("t.csv"));
    ObserverList all;
    all.Add(&last);
    all.Add(&recorder);
    all.Add(&csv);
    Press(run, "30", "8", seed, all);
    csv.Finish();
    ASSERT_TRUE(last.Last());
    EXPECT_EQ(last.PressesEnded(), 1u);
    const LastRun& got = *last.Last();
    EXPECT_EQ(got.seeds, std::vector<std::uint32_t>{seed});
    EXPECT_EQ(SummaryJson(SummaryOf(got, "t")), SummaryJson([&] {
                RunSummary want = SummarizeRun(recorder, "t", "");
                want.analysis = AnalyzeLifeRates(LifeRatesOf(run.m));
                return want;
              }()));
    EXPECT_TRUE(got.classes_complete);
    EXPECT_EQ(TrajectoryCsvOf(got), ReadBytes(folder.File("t.csv")));
  }
}

// Presses of one trial step on: their years join into one trajectory, the years the window's
// counter shows, until a reset starts the count again.
TEST(LastRunTest, OneTrialPressesJoinUntilAReset) {
  Session run;
  StartWithTable(run.m, run.ui, kGrowing);
  LastRunRecorder last;
  TotalsSeen seen;
  ObserverList both;
  both.Add(&last);
  both.Add(&seen);
  Press(run, "1", "3", 7, both);
  Press(run, "1", "5", 8, both);
  Press(run, "1", "2", 9, both);
  ASSERT_EQ(run.ui.Cell(0, kPopulationRow), " 11");
  const LastRun& joined = *last.Last();
  EXPECT_EQ(joined.seeds, (std::vector<std::uint32_t>{7, 8, 9}));
  EXPECT_EQ(joined.record.trials, 1);
  EXPECT_EQ(joined.record.years, 10);
  ASSERT_EQ(joined.record.trajectories.size(), 1u);
  EXPECT_EQ(joined.record.trajectories[0].totals, seen.totals);
  EXPECT_EQ(joined.record.final_totals.begin()->first, seen.totals.back());
  // The classes of every year, the last as the table shows it.
  ASSERT_EQ(joined.classes.size(), 1u);
  ASSERT_EQ(joined.classes[0].size(), 11u * kAgeClasses);
  for (int a = 0; a < kAgeClasses; ++a)
    EXPECT_EQ(joined.classes[0][10 * kAgeClasses + a], run.m.Pop[a]);
  // The summary's growth is the window's over the 10 years.
  EXPECT_EQ(joined.record.growth_mean, static_cast<double>(YearlyGrowthStatistics(run.m).mean));

  ValGridExit(run.m, run.ui);  // a click on the table
  Press(run, "1", "2", 10, last);
  EXPECT_EQ(last.Last()->seeds, std::vector<std::uint32_t>{10});
  EXPECT_EQ(last.Last()->record.years, 2);
  EXPECT_EQ(last.Last()->record.trajectories[0].totals.size(), 3u);

  // A press of several trials puts the counter back: the next one-trial press starts afresh.
  Press(run, "4", "2", 11, last);
  Press(run, "1", "2", 12, last);
  EXPECT_EQ(last.Last()->seeds, std::vector<std::uint32_t>{12});
  EXPECT_EQ(last.Last()->record.years, 2);
}

// A sequence that died out counts its first extinction, however many presses follow.
TEST(LastRunTest, ASteppedSequenceDiesOutOnce) {
  Session run;
  StartWithTable(run.m, run.ui, kDwindling);
  LastRunRecorder last;
  TotalsSeen seen;
  ObserverList both;
  both.Add(&last);
  both.Add(&seen);
  std::uint32_t seed = 1;
  while (run.m.Year < 60 && (seen.totals.empty() || seen.totals.back() > 0))
    Press(run, "1", "1", seed++, both);
  ASSERT_EQ(seen.totals.back(), 0) << "the table dies out within 60 years";
  const std::int32_t died = static_cast<std::int32_t>(seen.totals.size() - 1);
  Press(run, "1", "2", seed++, both);
  const PressRecord& record = last.Last()->record;
  EXPECT_EQ(record.extinctions, 1);
  EXPECT_EQ(record.extinct_in_year, (std::map<std::int32_t, std::int64_t>{{died, 1}}));
  const PressSummary summary = SummaryOf(*last.Last(), "t").presses.at(0);
  ASSERT_TRUE(summary.years_to_extinction);
  EXPECT_EQ(summary.years_to_extinction->min, died);
  ASSERT_TRUE(summary.extinction_probability);
  EXPECT_EQ(summary.extinction_probability->estimate, 1.0);
}

// A stopped press keeps the trials completed, their classes with them; past the limit the
// classes are not kept and the data cannot be saved.
TEST(LastRunTest, StoppedPressesAndTheLimit) {
  class StopAt : public RunObserver {
   public:
    void YearEnded(std::int32_t trial, std::int32_t year, const ModelState&) override {
      now = trial == 5 && year == 2;
    }
    bool StopRequested() override { return now; }
    bool now = false;
  };
  Session run;
  StartWithTable(run.m, run.ui, kGrowing);
  LastRunRecorder last;
  StopAt stop;
  ObserverList both;
  both.Add(&last);
  both.Add(&stop);
  Press(run, "10", "4", 3, both);
  const LastRun& stopped = *last.Last();
  EXPECT_EQ(stopped.record.trials, 4);
  EXPECT_EQ(stopped.classes.size(), 4u);
  EXPECT_EQ(stopped.record.trajectories.size(), 4u);
  const std::string csv = TrajectoryCsvOf(stopped);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 4 * 5);  // the header, 4 trials

  LastRunRecorder small(12);  // two trials of 4 years and a few rows more
  Press(run, "10", "4", 3, small);
  EXPECT_FALSE(small.Last()->classes_complete);
  EXPECT_EQ(small.Last()->classes.size(), 2u);
  EXPECT_TRUE(small.Last()->record.trajectories_complete);  // the totals have their own limit
}

// A press that fails leaves the last run as it was.
TEST(LastRunTest, AFailedPressLeavesTheLastRun) {
  Session run;
  StartWithTable(run.m, run.ui, kGrowing);
  LastRunRecorder last;
  Press(run, "3", "2", 5, last);
  const std::vector<std::uint32_t> before = last.Last()->seeds;
  run.ui.SetText(Control::NofTrialsBox, "-2");
  run.ui.SetText(Control::Runsbox, "4");
  EXPECT_ANY_THROW(StartBtnClick(run.m, run.ui, FixedSeeds({6}), &last));
  EXPECT_EQ(last.Last()->seeds, before);
  EXPECT_EQ(last.PressesEnded(), 1u);
}

}  // namespace
}  // namespace lumaq
