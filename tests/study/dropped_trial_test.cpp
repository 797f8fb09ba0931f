// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A trial a stop drops counts in no output: the recorder, the charts window's record, the
// trajectory file and the trials file of a stopped press all hold what a press of the trials
// completed holds, and agree with the window's count of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/run_observer.h"
#include "model/test_table.h"
#include "params/file_test_support.h"
#include "study/last_run.h"
#include "study/observer_list.h"
#include "study/run_recorder.h"
#include "study/trajectory_csv.h"
#include "study/trial_csv.h"

namespace lumaq {
namespace {

using testing::Press;
using testing::ReadBytes;
using testing::Session;
using testing::StartWithTable;
using testing::TempFolder;

// Some trials die out, some grow: 35 % mortality, 30 % births, 12 females.
const testing::TableTexts kMixed = {
    .natural = std::vector<std::string>(15, "35"),
    .added = {},
    .births = std::vector<std::string>(15, "30"),
    .females = {"4", "4", "4"},
};

// Asks to stop after year `year` of trial `trial`; never when trial is 0.
class StopAt : public RunObserver {
 public:
  StopAt(std::int32_t trial, std::int32_t year) : trial_(trial), year_(year) {}
  void YearEnded(std::int32_t trial, std::int32_t year, const ModelState&) override {
    now_ = trial == trial_ && year == year_;
  }
  void TrialDropped(std::int32_t trial) override { dropped.push_back(trial); }
  bool StopRequested() override { return now_; }
  std::vector<std::int32_t> dropped;

 private:
  std::int32_t trial_, year_;
  bool now_ = false;
};

// Everything the observers of one press leave.
struct Outputs {
  std::int32_t trials_shown = 0;  // the window's count of trials: m.Trials after the press
  PressRecord record;
  LastRun last;
  std::string trajectory_csv;
  std::string trial_csv;
  std::vector<std::int32_t> dropped;
};

Outputs RunPress(std::int32_t trials, std::int32_t years, StopAt stop) {
  TempFolder folder;
  Session run;
  StartWithTable(run.m, run.ui, kMixed);
  RunRecorder recorder(6);
  LastRunRecorder last;
  TrajectoryCsvWriter trajectories(folder.File("trajectories.csv"));
  TrialCsvWriter trial_rows(folder.File("trials.csv"), 6);
  ObserverList observers;
  for (RunObserver* o :
       std::initializer_list<RunObserver*>{&recorder, &last, &trajectories, &trial_rows, &stop})
    observers.Add(o);
  Press(run, std::to_string(trials), std::to_string(years), 77, observers);
  trajectories.Finish();
  trial_rows.Finish();
  Outputs out;
  out.trials_shown = run.m.Trials;
  out.record = recorder.Presses().at(0);
  out.last = *last.Last();
  out.trajectory_csv = ReadBytes(folder.File("trajectories.csv"));
  out.trial_csv = ReadBytes(folder.File("trials.csv"));
  out.dropped = stop.dropped;
  return out;
}

// The number of rows after the header that belong to trial `trial` of the first press.
int RowsOfTrial(const std::string& csv, std::int32_t trial) {
  const std::string start = "1," + std::to_string(trial) + ",";
  int rows = 0;
  for (std::size_t at = csv.find('\n') + 1; at < csv.size(); at = csv.find('\n', at) + 1)
    rows += csv.compare(at, start.size(), start) == 0;
  return rows;
}

TEST(DroppedTrialTest, EveryOutputHoldsTheTrialsThePressCounts) {
  struct Case {
    std::int32_t stop_trial, stop_year;
  };
  const std::int32_t trials = 6, years = 8;
  int drops = 0;
  for (const Case c : {Case{1, 1}, Case{3, 4}, Case{4, 1}, Case{6, 7}, Case{2, 8}}) {
    SCOPED_TRACE("stop after year " + std::to_string(c.stop_year) + " of trial " +
                 std::to_string(c.stop_trial));
    const Outputs stopped = RunPress(trials, years, StopAt(c.stop_trial, c.stop_year));
    const std::int32_t counted = stopped.trials_shown;
    ASSERT_LE(counted, trials);
    // The trial the press left out, if any, is the one under way at the stop, and told once.
    if (counted < c.stop_trial) {
      ++drops;
      EXPECT_EQ(counted, c.stop_trial - 1);
      EXPECT_EQ(stopped.dropped, std::vector<std::int32_t>{c.stop_trial});
      EXPECT_EQ(RowsOfTrial(stopped.trajectory_csv, c.stop_trial), 0);
      EXPECT_EQ(RowsOfTrial(stopped.trial_csv, c.stop_trial), 0);
    } else {
      EXPECT_TRUE(stopped.dropped.empty());
    }
    // Every output holds the trials counted, as a press of that many trials leaves them.
    const Outputs asked = RunPress(counted, years, StopAt(0, 0));
    EXPECT_EQ(stopped.record.trials, counted);
    EXPECT_EQ(stopped.record.trials_ended, counted);
    EXPECT_EQ(stopped.record.final_totals, asked.record.final_totals);
    EXPECT_EQ(stopped.record.first_below_in_year, asked.record.first_below_in_year);
    EXPECT_EQ(stopped.record.minimum_totals, asked.record.minimum_totals);
    ASSERT_EQ(stopped.record.trajectories.size(), static_cast<std::size_t>(counted));
    for (std::size_t t = 0; t < stopped.record.trajectories.size(); ++t)
      EXPECT_EQ(stopped.record.trajectories[t].totals, asked.record.trajectories[t].totals);
    EXPECT_EQ(stopped.last.record.trials, counted);
    EXPECT_EQ(stopped.last.classes, asked.last.classes);
    EXPECT_EQ(TrajectoryCsvOf(stopped.last), TrajectoryCsvOf(asked.last));
    EXPECT_EQ(stopped.trajectory_csv, asked.trajectory_csv);
    EXPECT_EQ(stopped.trial_csv, asked.trial_csv);
    EXPECT_EQ(TrajectoryCsvOf(stopped.last), stopped.trajectory_csv);
  }
  // The cases must drop some trial: a table whose trials all died before the stop would test
  // nothing.
  EXPECT_GE(drops, 2);
}

}  // namespace
}  // namespace lumaq
