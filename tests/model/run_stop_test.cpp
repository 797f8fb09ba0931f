// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Stopping a press: the observer asks to stop after some year. A press of several trials then
// shows what a press of the trials completed shows; one trial ends as though no more years had
// been asked for. The random cases print their seed; LUMAQ_STOP_SEED=<seed> replays them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "draw_reference.h"
#include "model/memory_surface.h"
#include "model/reset.h"
#include "model/run_driver.h"
#include "model/run_observer.h"
#include "model/yearly_step.h"
#include "test_table.h"

namespace lumaq {
namespace {

using testing::FixedSeeds;
using testing::kDwindling;
using testing::kReferenceTable;
using testing::StartWithTable;
using testing::TableTexts;

// Nothing left to chance: no deaths before class 15 and a calf for every survivor, so the 10
// females of class 0 become 20, 40, 80 ... (100 % growth every year).
const TableTexts kDoubling = {
    .natural = std::vector<std::string>(15, "0"),
    .added = {},
    .births = std::vector<std::string>(15, "100"),
    .females = {"10"},
};

// Asks to stop after year `year` of trial `trial` (and never before); logs what it is told.
class StoppingObserver : public RunObserver {
 public:
  StoppingObserver(std::int32_t trial, std::int32_t year) : trial_(trial), year_(year) {}

  void YearEnded(std::int32_t trial, std::int32_t year, const ModelState&) override {
    current_ = {trial, year};
    ++years_told;
  }
  bool StopRequested() override {
    ++asked;
    return current_ == std::tuple(trial_, year_);
  }
  void TrialEnded(std::int32_t trial, std::int32_t years, TrialEnd why) override {
    log.push_back("trial " + std::to_string(trial) + " ended after " + std::to_string(years) +
                  (why == TrialEnd::AllYearsDone ? ": all years" : ": early"));
  }
  void TrialDropped(std::int32_t trial) override {
    log.push_back("trial " + std::to_string(trial) + " dropped");
  }
  void PressStopped(std::int32_t trials, std::int32_t years) override {
    log.push_back("stopped: " + std::to_string(trials) + " trials of " + std::to_string(years) +
                  " years");
  }
  void PressEnded() override { log.push_back("press ended"); }

  std::vector<std::string> log;
  int years_told = 0;
  int asked = 0;

 private:
  std::int32_t trial_, year_;
  std::tuple<std::int32_t, std::int32_t> current_{0, 0};
};

// Everything a press leaves behind: the window's texts and cells and the whole model.
struct Outcome {
  std::vector<std::string> texts;
  std::vector<std::string> cells;
  std::int32_t progress_position = 0;
  bool progress_visible = false;
  std::int32_t start_tag = 0;
  ModelState m;
};

auto ModelFields(const ModelState& m) {
  return std::tie(m.Year, m.Years, m.Trials, m.StatCount, m.Extinctions, m.OldTotal, m.NewTotal,
                  m.StartTotal, m.GrowthSum, m.GrowthSumSq, m.Pop, m.StartPop, m.DeathRisk,
                  m.BirthChance, m.NaturalMort, m.AddedMort, m.GeneratorSeed);
}

void ExpectSame(const Outcome& got, const Outcome& want) {
  EXPECT_EQ(got.texts, want.texts);
  EXPECT_EQ(got.cells, want.cells);
  EXPECT_EQ(got.progress_position, want.progress_position);
  EXPECT_EQ(got.progress_visible, want.progress_visible);
  EXPECT_EQ(got.start_tag, want.start_tag);
  EXPECT_TRUE(ModelFields(got.m) == ModelFields(want.m));
  EXPECT_EQ(got.m.GrowthSum, want.m.GrowthSum);
  EXPECT_EQ(got.m.Pop, want.m.Pop);
  EXPECT_EQ(got.m.GeneratorSeed, want.m.GeneratorSeed);
}

// The outcome with the input box `box` showing `text`, as the user left it.
Outcome WithBox(Outcome out, Control box, const std::string& text) {
  out.texts[static_cast<std::size_t>(box)] = std::string(ControlName(box)) + "=" + text;
  return out;
}

Outcome Capture(const ModelState& m, const MemorySurface& ui) {
  Outcome out;
  for (int c = 0; c <= static_cast<int>(Control::Bylbl3); ++c)
    out.texts.push_back(std::string(ControlName(static_cast<Control>(c))) + "=" +
                        ui.Text(static_cast<Control>(c)));
  out.texts.push_back("title=" + ui.Title());
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < kGridColumns; ++c) out.cells.push_back(ui.Cell(c, r));
  out.progress_position = ui.ProgressPosition();
  out.progress_visible = ui.Visible(Control::ProgressBar1);
  out.start_tag = ui.StartTag();
  out.m = m;
  return out;
}

struct Press {
  std::string trials, years;
  std::uint32_t seed;
};

// A one-trial step of 3 years first, so that the window shows numbers, not the reset's "##";
// then `last`, observed by `observer`.
Outcome RunPresses(const TableTexts& table, const Press& last, RunObserver* observer,
                   Outcome* before_last = nullptr, const YearDraws* draws = nullptr) {
  ModelState m;
  MemorySurface ui;
  StartWithTable(m, ui, table);
  ui.SetText(Control::NofTrialsBox, "1");
  ui.SetText(Control::Runsbox, "3");
  StartBtnClick(m, ui, FixedSeeds({4242}));
  if (before_last) *before_last = Capture(m, ui);
  ui.SetText(Control::NofTrialsBox, last.trials);
  ui.SetText(Control::Runsbox, last.years);
  StartBtnClick(m, ui, FixedSeeds({last.seed}), observer, draws);
  return Capture(m, ui);
}

struct SeveralCase {
  const char* name;
  const TableTexts* table;
  std::int32_t trials, years, stop_trial, stop_year;
  std::int32_t completed;  // the press then shows what a press of this many trials shows
};

const SeveralCase kSeveralCases[] = {
    {"in the middle of the third of five", &kReferenceTable, 5, 10, 3, 4, 2},
    {"after the first year of the fourth", &kReferenceTable, 5, 10, 4, 1, 3},
    {"in the last year but one of the last", &kReferenceTable, 5, 10, 5, 9, 4},
    {"after the last year of the second", &kReferenceTable, 5, 10, 2, 10, 2},
    {"after the last year of the last", &kReferenceTable, 5, 10, 5, 10, 5},
    {"after an extinction", &kDwindling, 8, 30, 3, 0, 3},  // stop_year 0: the year it died out
};

// The trial under way is dropped: the window and the model are those of a press of the trials
// completed, with the same seed, down to the generator's state.
TEST(RunStopTest, SeveralTrialsShowTheTrialsCompletedAsThoughTheyWereAll) {
  for (const SeveralCase& c : kSeveralCases) {
    SCOPED_TRACE(c.name);
    std::int32_t stop_year = c.stop_year;
    if (stop_year == 0) {
      // The year trial stop_trial ended in, found by running the press to its end.
      struct LastYear : RunObserver {
        std::int32_t wanted, year = 0;
        explicit LastYear(std::int32_t trial) : wanted(trial) {}
        void TrialEnded(std::int32_t trial, std::int32_t years, TrialEnd why) override {
          if (trial == wanted) year = why == TrialEnd::Extinct ? years : -1;
        }
      } last_year(c.stop_trial);
      RunPresses(*c.table, {std::to_string(c.trials), std::to_string(c.years), 99}, &last_year);
      ASSERT_GT(last_year.year, 0) << "the trial must die out for this case";
      ASSERT_LT(last_year.year, c.years);
      stop_year = last_year.year;
    }
    StoppingObserver stopper(c.stop_trial, stop_year);
    const Outcome stopped =
        RunPresses(*c.table, {std::to_string(c.trials), std::to_string(c.years), 99}, &stopper);
    const Outcome asked =
        RunPresses(*c.table, {std::to_string(c.completed), std::to_string(c.years), 99}, nullptr);
    // Only the trials box still shows what was asked for.
    ExpectSame(stopped, WithBox(asked, Control::NofTrialsBox, std::to_string(c.trials)));
    EXPECT_EQ(stopper.asked, stopper.years_told);  // asked once after every year
    // Every trial before the stop ended; the one under way, if any, was dropped and told so.
    std::vector<std::string> told;
    for (std::int32_t t = 1; t <= c.completed; ++t)
      told.push_back("trial " + std::to_string(t) + " ended");
    if (c.completed < c.stop_trial)
      told.push_back("trial " + std::to_string(c.stop_trial) + " dropped");
    if (c.completed < c.trials)
      told.push_back("stopped: " + std::to_string(c.completed) + " trials of " +
                     std::to_string(c.years) + " years");
    told.push_back("press ended");
    ASSERT_EQ(stopper.log.size(), told.size());
    for (std::size_t i = 0; i < told.size(); ++i)
      EXPECT_EQ(stopper.log[i].substr(0, told[i].size()), told[i]) << i;
  }
}

// Random presses and stop points against presses of the trials completed.
TEST(RunStopTest, RandomStopsShowTheTrialsCompleted) {
  const char* text = std::getenv("LUMAQ_STOP_SEED");
  const std::uint64_t seed =
      text != nullptr ? std::strtoull(text, nullptr, 10) : std::random_device{}();
  std::printf("seed %" PRIu64 " (LUMAQ_STOP_SEED=%" PRIu64 " replays it)\n", seed, seed);
  RecordProperty("seed", std::to_string(seed));
  std::mt19937_64 random(seed);
  auto below = [&random](std::int32_t n) {
    return static_cast<std::int32_t>(random() % static_cast<std::uint64_t>(n));
  };
  for (int i = 0; i < 40; ++i) {
    const std::int32_t trials = 2 + below(6);
    const std::int32_t years = 1 + below(25);
    const std::int32_t stop_trial = 1 + below(trials);
    const std::int32_t stop_year = 1 + below(years);
    const auto press_seed = static_cast<std::uint32_t>(random());
    SCOPED_TRACE("trials " + std::to_string(trials) + " years " + std::to_string(years) +
                 " stop after year " + std::to_string(stop_year) + " of trial " +
                 std::to_string(stop_trial) + " seed " + std::to_string(press_seed));
    StoppingObserver stopper(stop_trial, stop_year);
    const Outcome stopped = RunPresses(
        kReferenceTable, {std::to_string(trials), std::to_string(years), press_seed}, &stopper);
    // The stop may not come at all: the trial may end before that year.
    bool seen = false;
    for (const std::string& line : stopper.log) seen |= line.rfind("stopped", 0) == 0;
    // A stop after the trial's last year keeps the trial; one before drops it.
    std::int32_t completed = trials;
    if (seen) {
      const std::string last_ended = "trial " + std::to_string(stop_trial) + " ended";
      bool kept = false;
      for (const std::string& line : stopper.log) kept |= line.rfind(last_ended, 0) == 0;
      completed = kept ? stop_trial : stop_trial - 1;
      // A trial the press does not count is the one it was told was dropped, and the only one.
      const std::string dropped = "trial " + std::to_string(stop_trial) + " dropped";
      EXPECT_EQ(std::count(stopper.log.begin(), stopper.log.end(), dropped), kept ? 0 : 1);
      EXPECT_EQ(stopper.log.size(), static_cast<std::size_t>(stop_trial + 2));
    }
    if (completed < 2) continue;  // shown differently from a press of 0 or 1 trials
    const Outcome asked = RunPresses(
        kReferenceTable, {std::to_string(completed), std::to_string(years), press_seed}, nullptr);
    ExpectSame(stopped, WithBox(asked, Control::NofTrialsBox, std::to_string(trials)));
  }
}

// One trial completed of four: its statistics over its 3 years, the several-trials label, the
// start population back; the boxes of the last year are those of the first trial's last year.
TEST(RunStopTest, OneTrialCompletedOfSeveral) {
  StoppingObserver stopper(2, 2);
  Outcome before;
  const Outcome stopped = RunPresses(kDoubling, {"4", "3", 7}, &stopper, &before);
  // The one-trial step of 3 years left 80 females (10 in each of classes 0..2, 20 in 3 ...).
  const auto text = [&stopped](Control c) {
    return stopped.texts[static_cast<std::size_t>(c)].substr(std::string(ControlName(c)).size() +
                                                             1);
  };
  EXPECT_EQ(text(Control::TrialsRunLbl), "1 trials of up to 3 years run.");
  EXPECT_EQ(text(Control::MeanAnnGrowthBox), "100%");
  EXPECT_EQ(text(Control::Varbox), "0");
  EXPECT_EQ(text(Control::ExtinctionsBox), "0");
  EXPECT_EQ(text(Control::OverallGrowthBox), "####");
  EXPECT_EQ(text(Control::OldPopBox), "320");  // 80 -> 160 -> 320 -> 640
  EXPECT_EQ(text(Control::NewPopBox), "640");
  EXPECT_EQ(text(Control::YearGrowthBox), "100%");
  EXPECT_EQ(text(Control::StartBtn), "Run");
  // The population row and the year counter as at the press, ready for the next.
  for (int c = 1; c < kGridColumns; ++c)
    EXPECT_EQ(stopped.cells[kPopulationRow * kGridColumns + c],
              before.cells[kPopulationRow * kGridColumns + c]);
  EXPECT_EQ(stopped.cells[kPopulationRow * kGridColumns], " 1");
  EXPECT_EQ(stopped.m.Pop, before.m.Pop);
  EXPECT_EQ(stopped.m.GrowthSum, 0);
  EXPECT_EQ(stopped.m.Extinctions, 0);
  EXPECT_EQ(stopped.m.Trials, 1);
  EXPECT_EQ(stopped.m.StatCount, 3);
  EXPECT_FALSE(stopped.progress_visible);
  EXPECT_EQ(stopped.progress_position, 1);
  const std::vector<std::string> told = {"trial 1 ended after 3: all years", "trial 2 dropped",
                                         "stopped: 1 trials of 3 years", "press ended"};
  EXPECT_EQ(stopper.log, told);
}

// No trial completed: no statistics ("##"), the label says none ran, and everything else is as
// at the press, the population and year counter restored.
TEST(RunStopTest, NoTrialCompleted) {
  for (const std::int32_t stop_year : {1, 2}) {
    SCOPED_TRACE(stop_year);
    StoppingObserver stopper(1, stop_year);
    Outcome before;
    const Outcome stopped = RunPresses(kDoubling, {"4", "3", 7}, &stopper, &before);
    Outcome expected = before;
    const auto set = [&expected](Control c, const std::string& value) {
      expected.texts[static_cast<std::size_t>(c)] = std::string(ControlName(c)) + "=" + value;
    };
    set(Control::TrialsRunLbl, "0 trials of up to 3 years run.");
    set(Control::MeanAnnGrowthBox, "##");
    set(Control::Varbox, "##");
    set(Control::ExtinctionsBox, "0");
    set(Control::NofTrialsBox, "4");
    set(Control::Runsbox, "3");
    expected.cells[kPopulationRow * kGridColumns] = " 1";
    expected.progress_position = before.progress_position;
    EXPECT_EQ(stopped.texts, expected.texts);
    EXPECT_EQ(stopped.cells, expected.cells);
    EXPECT_FALSE(stopped.progress_visible);
    EXPECT_EQ(stopped.m.Pop, before.m.Pop);
    EXPECT_EQ(stopped.m.Year, 1);
    EXPECT_EQ(stopped.m.Trials, 0);
    EXPECT_EQ(stopped.m.StatCount, 0);
    EXPECT_EQ(stopped.m.GrowthSum, 0);
    EXPECT_EQ(stopped.m.GrowthSumSq, 0);
    EXPECT_EQ(stopped.m.GeneratorSeed, 7u);  // as seeded: no draw of the dropped trial counts
    const std::vector<std::string> told = {"trial 1 dropped", "stopped: 0 trials of 3 years",
                                           "press ended"};
    EXPECT_EQ(stopper.log, told);
  }
}

// One trial ends at the year of the stop: the window and the model are those of a press of
// that many years, and stepping on continues from there.
TEST(RunStopTest, OneTrialEndsAsThoughNoMoreYearsWereAsked) {
  struct Case {
    std::int32_t years, stop_year;
  };
  for (const Case c : {Case{20, 1}, Case{20, 7}, Case{20, 19}, Case{1000000000, 5}}) {
    SCOPED_TRACE(std::to_string(c.stop_year) + " of " + std::to_string(c.years));
    StoppingObserver stopper(1, c.stop_year);
    const Outcome stopped =
        RunPresses(kReferenceTable, {"1", std::to_string(c.years), 31}, &stopper);
    const Outcome asked =
        RunPresses(kReferenceTable, {"1", std::to_string(c.stop_year), 31}, nullptr);
    // Only the years box still shows what was asked for.
    ExpectSame(stopped, WithBox(asked, Control::Runsbox, std::to_string(c.years)));
    const std::vector<std::string> told = {
        "trial 1 ended after " + std::to_string(c.stop_year) + ": all years",
        "stopped: 1 trials of " + std::to_string(c.stop_year) + " years", "press ended"};
    EXPECT_EQ(stopper.log, told);
  }
}

// A stop after the press's last year changes nothing and is not reported as a stop.
TEST(RunStopTest, StopAfterTheLastYearIsNoStop) {
  StoppingObserver stopper(1, 6);
  const Outcome stopped = RunPresses(kReferenceTable, {"1", "6", 12}, &stopper);
  const Outcome alone = RunPresses(kReferenceTable, {"1", "6", 12}, nullptr);
  ExpectSame(stopped, alone);
  const std::vector<std::string> told = {"trial 1 ended after 6: all years", "press ended"};
  EXPECT_EQ(stopper.log, told);
}

// 48,000 females growing by about 12 % a year (10 % deaths, 25 % births): large enough for the
// years' deaths to be counted a year ahead, and for the trials to pass 1,000,000 in some 27
// years.
const TableTexts kGrowing = {
    .natural = std::vector<std::string>(15, "10"),
    .added = {},
    .births = std::vector<std::string>(15, "25"),
    .females = std::vector<std::string>(16, "3000"),
};

// Presses whose deaths are counted ahead leave the window, the model and the observer's log
// exactly as the per-female loops do: through years that go on, trials that pass the cap or
// run out of years, and stops that drop a trial or end the only one.
TEST(RunStopTest, PressesCountedAheadEndAsThePerFemaleLoopsEnd) {
  const YearDraws per_female{reference::MortalityAndAgeing, reference::Births};
  const SeveralCase cases[] = {
      {"all years of one trial", &kGrowing, 1, 6, 0, 0, 1},
      {"two trials passing the cap", &kGrowing, 2, 40, 0, 0, 2},
      {"a stop in the middle of the second of three", &kGrowing, 3, 8, 2, 5, 1},
      {"a stop in the only trial", &kGrowing, 1, 10, 1, 4, 1},
  };
  for (const SeveralCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Press press{std::to_string(c.trials), std::to_string(c.years), 31337};
    StoppingObserver ahead_observer(c.stop_trial, c.stop_year);
    StoppingObserver per_female_observer(c.stop_trial, c.stop_year);
    const Outcome ahead = RunPresses(*c.table, press, &ahead_observer);
    ExpectSame(ahead, RunPresses(*c.table, press, &per_female_observer, nullptr, &per_female));
    EXPECT_EQ(ahead_observer.log, per_female_observer.log);
    EXPECT_EQ(ahead_observer.years_told, per_female_observer.years_told);
  }
}

}  // namespace
}  // namespace lumaq
