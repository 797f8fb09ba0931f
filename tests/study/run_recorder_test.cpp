// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder, fed by real presses of Run.
#include "study/run_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/memory_surface.h"
#include "model/number_text.h"
#include "model/run_driver.h"
#include "model/test_table.h"
#include "study/observer_list.h"

namespace lumaq {
namespace {

using testing::FixedSeeds;
using testing::kDwindling;
using testing::Press;
using testing::Session;
using testing::StartWithTable;
using testing::TableTexts;

// Counts and curves agree with the window and with the trials' own totals.
TEST(RunRecorderTest, OutcomesAgreeWithTheWindowAndTheTotals) {
  for (const std::uint32_t seed : {1u, 77u, 4000000000u}) {
    SCOPED_TRACE(seed);
    Session run;
    StartWithTable(run.m, run.ui, kDwindling);
    RunRecorder recorder(3);
    Press(run, "40", "6", seed, recorder);
    ASSERT_EQ(recorder.Presses().size(), 1u);
    const PressRecord& press = recorder.Presses()[0];
    EXPECT_TRUE(press.complete);
    EXPECT_EQ(press.seed, seed);
    EXPECT_EQ(press.trials, 40);
    EXPECT_EQ(press.years, 6);
    EXPECT_EQ(press.trials_ended, 40);
    EXPECT_EQ(std::to_string(press.extinctions), run.ui.Text(Control::ExtinctionsBox));
    EXPECT_EQ(press.passed_cap, 0);
    // The window's mean and variance are these, to three digits.
    ASSERT_TRUE(press.growth_mean && press.growth_variance);
    EXPECT_EQ(FormatGeneral3(*press.growth_mean) + "%", run.ui.Text(Control::MeanAnnGrowthBox));
    EXPECT_EQ(FormatGeneral3(*press.growth_variance), run.ui.Text(Control::Varbox));

    // Worked out again from the kept totals: when each trial went extinct, first fell below 3,
    // and what it ended with.
    ASSERT_TRUE(press.trajectories_complete);
    ASSERT_EQ(press.trajectories.size(), 40u);
    std::map<std::int32_t, std::int64_t> extinct, below;
    std::map<std::int64_t, std::int64_t> finals;
    for (std::size_t t = 0; t < press.trajectories.size(); ++t) {
      const Trajectory& trajectory = press.trajectories[t];
      EXPECT_EQ(trajectory.trial, static_cast<std::int32_t>(t + 1));
      EXPECT_EQ(trajectory.totals.front(), 5);  // each trial starts from the table
      const auto last = static_cast<std::int32_t>(trajectory.totals.size() - 1);
      if (trajectory.totals.back() == 0) {
        EXPECT_EQ(trajectory.end, TrialEnd::Extinct);
        ++extinct[last];
      } else {
        EXPECT_EQ(trajectory.end, TrialEnd::AllYearsDone);
        EXPECT_EQ(last, 6);
      }
      for (std::int32_t y = 1; y <= last; ++y)
        if (trajectory.totals[y] < 3) {
          ++below[y];
          break;
        }
      ++finals[trajectory.totals.back()];
    }
    EXPECT_EQ(press.extinct_in_year, extinct);
    EXPECT_EQ(press.first_below_in_year, below);
    EXPECT_EQ(press.final_totals, finals);

    // The log growth of every year that started and ended with females, in two passes.
    std::vector<double> logs;
    for (const Trajectory& trajectory : press.trajectories)
      for (std::size_t y = 1; y < trajectory.totals.size(); ++y)
        if (trajectory.totals[y - 1] > 0 && trajectory.totals[y] > 0)
          logs.push_back(std::log(double(trajectory.totals[y]) / double(trajectory.totals[y - 1])));
    ASSERT_GT(logs.size(), 2u);
    double mean = 0, squares = 0;
    for (double x : logs) mean += x / double(logs.size());
    for (double x : logs) squares += (x - mean) * (x - mean);
    EXPECT_EQ(press.log_growth_years, static_cast<std::int64_t>(logs.size()));
    EXPECT_NEAR(static_cast<double>(press.log_growth_mean), mean, 1e-12);
    EXPECT_NEAR(static_cast<double>(press.log_growth_m2), squares, 1e-10);
  }
}

// Each press is its own record, with its own seed; one trial steps on from the last press.
TEST(RunRecorderTest, OneRecordPerPress) {
  Session run;
  StartWithTable(run.m, run.ui, kDwindling);
  RunRecorder recorder;
  Press(run, "1", "1", 10, recorder);
  Press(run, "1", "1", 11, recorder);
  Press(run, "3", "0", 12, recorder);  // no years: Run does nothing
  ASSERT_EQ(recorder.Presses().size(), 2u);
  EXPECT_EQ(recorder.Presses()[0].seed, 10u);
  EXPECT_EQ(recorder.Presses()[1].seed, 11u);
  const auto& first = recorder.Presses()[0].trajectories.at(0).totals;
  const auto& second = recorder.Presses()[1].trajectories.at(0).totals;
  EXPECT_EQ(second.front(), first.back());
  EXPECT_FALSE(recorder.Presses()[0].first_below_in_year.size());  // no threshold
}

// Past the limit the totals of later trials are dropped, their outcomes still counted; the
// years a trial did not run are given back to the limit.
TEST(RunRecorderTest, KeepsTotalsOnlyWithinTheLimit) {
  Session run;
  StartWithTable(run.m, run.ui, kDwindling);
  RunRecorder everything;
  Press(run, "40", "6", 5, everything);
  const PressRecord& all = everything.Presses()[0];
  std::int64_t first_three = 0;
  for (int t = 0; t < 3; ++t)
    first_three += static_cast<std::int64_t>(all.trajectories[t].totals.size());
  // Room for the first three trials as they ran, and less than a whole trial more.
  Session again;
  StartWithTable(again.m, again.ui, kDwindling);
  RunRecorder limited(std::nullopt, first_three + 6);
  Press(again, "40", "6", 5, limited);
  const PressRecord& some = limited.Presses()[0];
  EXPECT_FALSE(some.trajectories_complete);
  ASSERT_EQ(some.trajectories.size(), 3u);
  for (int t = 0; t < 3; ++t) EXPECT_EQ(some.trajectories[t].totals, all.trajectories[t].totals);
  EXPECT_EQ(some.trials_ended, 40);
  EXPECT_EQ(some.final_totals, all.final_totals);
  EXPECT_EQ(some.extinct_in_year, all.extinct_in_year);
}

// Asks to stop after year `year` of trial `trial`; keeps what PressStopped said.
class Stopper : public RunObserver {
 public:
  Stopper(std::int32_t trial, std::int32_t year) : trial_(trial), year_(year) {}
  void YearEnded(std::int32_t trial, std::int32_t year, const ModelState&) override {
    now_ = trial == trial_ && year == year_;
  }
  bool StopRequested() override { return now_; }
  void PressStopped(std::int32_t trials, std::int32_t years) override { stopped = {trials, years}; }
  std::optional<std::pair<std::int32_t, std::int32_t>> stopped;

 private:
  std::int32_t trial_, year_;
  bool now_ = false;
};

void ExpectSameRecord(const PressRecord& got, const PressRecord& want) {
  EXPECT_EQ(got.seed, want.seed);
  EXPECT_EQ(got.trials, want.trials);
  EXPECT_EQ(got.years, want.years);
  EXPECT_EQ(got.trials_ended, want.trials_ended);
  EXPECT_EQ(got.extinctions, want.extinctions);
  EXPECT_EQ(got.passed_cap, want.passed_cap);
  EXPECT_EQ(got.extinct_in_year, want.extinct_in_year);
  EXPECT_EQ(got.first_below_in_year, want.first_below_in_year);
  EXPECT_EQ(got.final_totals, want.final_totals);
  EXPECT_EQ(got.growth_mean, want.growth_mean);
  EXPECT_EQ(got.growth_variance, want.growth_variance);
  ASSERT_EQ(got.trajectories.size(), want.trajectories.size());
  for (std::size_t t = 0; t < got.trajectories.size(); ++t) {
    EXPECT_EQ(got.trajectories[t].trial, want.trajectories[t].trial);
    EXPECT_EQ(got.trajectories[t].end, want.trajectories[t].end);
    EXPECT_EQ(got.trajectories[t].totals, want.trajectories[t].totals);
  }
  EXPECT_EQ(got.trajectories_complete, want.trajectories_complete);
  EXPECT_EQ(got.complete, want.complete);
}

// A stopped press is recorded as the press of the trials completed: the dropped trial leaves
// no total, no fall below the threshold and no room taken from the limit.
TEST(RunRecorderTest, StoppedPressIsRecordedAsThePressOfTheTrialsCompleted) {
  struct Case {
    std::int32_t trials, years, stop_trial, stop_year;
    std::int64_t totals_limit;
  };
  const Case cases[] = {
      {40, 6, 17, 1, RunRecorder::kDefaultTotalsLimit},
      {40, 6, 30, 3, RunRecorder::kDefaultTotalsLimit},
      {40, 6, 1, 2, RunRecorder::kDefaultTotalsLimit},
      {40, 6, 6, 2, 40},  // the dropped trial is the one without room
      {1, 6, 1, 2, RunRecorder::kDefaultTotalsLimit},
  };
  int stops_dropping_a_trial = 0;
  for (const Case& c : cases) {
    for (const std::uint32_t seed : {3u, 8u, 21u}) {
      SCOPED_TRACE("stop after year " + std::to_string(c.stop_year) + " of trial " +
                   std::to_string(c.stop_trial) + ", seed " + std::to_string(seed));
      Session run;
      StartWithTable(run.m, run.ui, kDwindling);
      RunRecorder recorder(3, c.totals_limit);
      Stopper stopper(c.stop_trial, c.stop_year);
      ObserverList both;
      both.Add(&recorder);
      both.Add(&stopper);
      Press(run, std::to_string(c.trials), std::to_string(c.years), seed, both);
      if (!stopper.stopped) continue;  // the trial ended before that year
      const auto [trials, years] = *stopper.stopped;
      if (c.trials > 1 && trials < c.stop_trial) ++stops_dropping_a_trial;
      Session again;
      StartWithTable(again.m, again.ui, kDwindling);
      RunRecorder asked(3, c.totals_limit);
      if (c.trials > 1 && trials < 2) continue;  // a press of 0 or 1 trials is no press of several
      Press(again, std::to_string(trials), std::to_string(years), seed, asked);
      ExpectSameRecord(recorder.Presses().at(0), asked.Presses().at(0));
    }
  }
  EXPECT_GE(stops_dropping_a_trial, 4);  // the cases above must drop trials, not miss them
}

// Trials the progress bar refuses start no press.
TEST(RunRecorderTest, RefusedTrialsRecordNothing) {
  Session run;
  StartWithTable(run.m, run.ui, kDwindling);
  RunRecorder recorder;
  run.ui.SetText(Control::NofTrialsBox, "-1");
  run.ui.SetText(Control::Runsbox, "3");
  EXPECT_ANY_THROW(StartBtnClick(run.m, run.ui, FixedSeeds({1}), &recorder));
  EXPECT_TRUE(recorder.Presses().empty());  // refused before anything ran
}

}  // namespace
}  // namespace lumaq
