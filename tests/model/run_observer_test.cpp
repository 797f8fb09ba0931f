// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The run driver's observer: it is told of every press, trial and year, and changes nothing.
#include "model/run_observer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/memory_surface.h"
#include "model/reset.h"
#include "model/run_driver.h"
#include "test_table.h"

namespace lumaq {
namespace {

using testing::FixedSeeds;
using testing::kDwindling;
using testing::kReferenceTable;
using testing::StartWithTable;
using testing::TableTexts;

// No deaths before class 15 and a calf for every survivor: 600,000 females become 1,200,000
// in the first year, past the cap.
const TableTexts kBooming = {
    .natural = std::vector<std::string>(15, "0"),
    .added = {},
    .births = std::vector<std::string>(15, "100"),
    .females = {"600000"},
};

// A surface that logs, in order, everything the run writes to the window.
class LoggingSurface : public MemorySurface {
 public:
  void SetCell(int column, int row, const std::string& text) override {
    log.push_back("cell " + std::to_string(column) + "," + std::to_string(row) + "=" + text);
    MemorySurface::SetCell(column, row, text);
  }
  void SetText(Control control, const std::string& text) override {
    log.push_back(std::string(ControlName(control)) + "=" + text);
    MemorySurface::SetText(control, text);
  }
  void SetTitle(const std::string& title) override {
    log.push_back("title=" + title);
    MemorySurface::SetTitle(title);
  }
  void SetVisible(Control control, bool visible) override {
    log.push_back(std::string(ControlName(control)) + (visible ? " shown" : " hidden"));
    MemorySurface::SetVisible(control, visible);
  }
  void SetProgressMaximum(std::int32_t maximum) override {
    log.push_back("maximum " + std::to_string(maximum));
    MemorySurface::SetProgressMaximum(maximum);
  }
  void SetProgressPosition(std::int32_t position) override {
    log.push_back("position " + std::to_string(position));
    MemorySurface::SetProgressPosition(position);
  }
  void Repaint(Control control) override {
    log.push_back(std::string("repaint ") + ControlName(control));
    MemorySurface::Repaint(control);
  }
  void SetStartTag(std::int32_t tag) override {
    log.push_back("tag " + std::to_string(tag));
    MemorySurface::SetStartTag(tag);
  }
  std::vector<std::string> log;
};

// Logs every call as a line, with the classes where the model is handed over.
class LoggingObserver : public RunObserver {
 public:
  void PressStarted(const PressStart& press) override {
    log.push_back("press seed " + std::to_string(press.seed) + " trials " +
                  std::to_string(press.trials) + " years " + std::to_string(press.years) +
                  (press.steps_on ? " steps on" : ""));
  }
  void TrialStarted(std::int32_t trial, const ModelState& m) override {
    log.push_back("trial " + std::to_string(trial) + " year 0" + Classes(m));
  }
  void YearEnded(std::int32_t trial, std::int32_t year, const ModelState& m) override {
    log.push_back("trial " + std::to_string(trial) + " year " + std::to_string(year) + Classes(m) +
                  " total " + std::to_string(m.NewTotal));
  }
  void TrialEnded(std::int32_t trial, std::int32_t years, TrialEnd why) override {
    static const char* const kWhy[] = {"extinct", "passed cap", "all years done"};
    log.push_back("trial " + std::to_string(trial) + " ended after " + std::to_string(years) +
                  ": " + kWhy[static_cast<int>(why)]);
  }
  void RunStatsShown(const ModelState& m) override {
    log.push_back("stats shown over " + std::to_string(m.StatCount) + " years");
  }
  void PressEnded() override { log.push_back("press ended"); }

  static std::string Classes(const ModelState& m) {
    std::string out;
    for (int a = 0; a < kAgeClasses; ++a) out += " " + std::to_string(m.Pop[a]);
    return out;
  }
  std::vector<std::string> log;
};

struct Press {
  std::string trials, years;
  std::uint32_t seed;
};

struct Outcome {
  std::vector<std::string> window_log;
  std::vector<std::string> cells;
  std::vector<std::string> texts;
  std::uint32_t seed;
  float growth_sum, growth_sum_sq;
  std::int32_t extinctions;
};

Outcome RunPresses(const TableTexts& table, const std::vector<Press>& presses,
                   RunObserver* observer) {
  ModelState m;
  LoggingSurface ui;
  StartWithTable(m, ui, table);
  ui.log.clear();
  for (const Press& press : presses) {
    ui.SetText(Control::NofTrialsBox, press.trials);
    ui.SetText(Control::Runsbox, press.years);
    StartBtnClick(m, ui, FixedSeeds({press.seed}), observer);
  }
  Outcome out{ui.log, {}, {}, m.GeneratorSeed, m.GrowthSum, m.GrowthSumSq, m.Extinctions};
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < kGridColumns; ++c) out.cells.push_back(ui.Cell(c, r));
  for (int c = 0; c <= static_cast<int>(Control::Bylbl3); ++c)
    out.texts.push_back(ui.Text(static_cast<Control>(c)));
  out.texts.push_back(ui.Title());
  return out;
}

struct Scenario {
  const char* name;
  const TableTexts* table;
  std::vector<Press> presses;
};

const Scenario kScenarios[] = {
    {"one trial stepping", &kReferenceTable, {{"1", "3", 1000}, {"1", "2", 1001}}},
    {"several trials", &kReferenceTable, {{"3", "10", 777}, {"2", "4", 5}}},
    {"extinctions", &kDwindling, {{"20", "30", 1}}},
    {"passing the cap", &kBooming, {{"2", "5", 9}}},
    {"no years", &kReferenceTable, {{"4", "0", 3}}},
    {"no trials", &kReferenceTable, {{"0", "5", 31}}},
};

// Every write to the window, in order, and the model's sums and seed are the same with an
// observer as without.
TEST(RunObserverTest, ChangesNoDrawAndNoText) {
  for (const Scenario& s : kScenarios) {
    SCOPED_TRACE(s.name);
    LoggingObserver observer;
    const Outcome alone = RunPresses(*s.table, s.presses, nullptr);
    const Outcome observed = RunPresses(*s.table, s.presses, &observer);
    EXPECT_EQ(observed.window_log, alone.window_log);
    EXPECT_EQ(observed.cells, alone.cells);
    EXPECT_EQ(observed.texts, alone.texts);
    EXPECT_EQ(observed.seed, alone.seed);
    EXPECT_EQ(observed.growth_sum, alone.growth_sum);
    EXPECT_EQ(observed.growth_sum_sq, alone.growth_sum_sq);
    EXPECT_EQ(observed.extinctions, alone.extinctions);
  }
}

// The order of the calls and what they carry, for a press that runs two trials of the booming
// table: each starts from the press's population and passes the cap in its first year.
TEST(RunObserverTest, ReportsPressTrialsYearsAndWhyEachTrialEnded) {
  LoggingObserver observer;
  RunPresses(kBooming, {{"2", "5", 9}}, &observer);
  std::string start_classes = " 600000";
  for (int a = 1; a < kAgeClasses; ++a) start_classes += " 0";
  std::string after_one = " 600000 600000";
  for (int a = 2; a < kAgeClasses; ++a) after_one += " 0";
  const std::vector<std::string> expected = {
      "press seed 9 trials 2 years 5",
      "trial 1 year 0" + start_classes,
      "trial 1 year 1" + after_one + " total 1200000",
      "trial 1 ended after 1: passed cap",
      "trial 2 year 0" + start_classes,
      "trial 2 year 1" + after_one + " total 1200000",
      "trial 2 ended after 1: passed cap",
      "stats shown over 10 years",
      "press ended",
  };
  EXPECT_EQ(observer.log, expected);
}

// Counts what the observer was told, per press.
class CountingObserver : public RunObserver {
 public:
  void PressStarted(const PressStart& press) override {
    years_ = press.years;
    extinct = all_done = 0;
  }
  void YearEnded(std::int32_t, std::int32_t year, const ModelState& m) override {
    last_year_ = year;
    last_total_ = m.NewTotal;
  }
  void TrialEnded(std::int32_t, std::int32_t years, TrialEnd why) override {
    EXPECT_EQ(years, last_year_);
    if (why == TrialEnd::Extinct) {
      ++extinct;
      EXPECT_EQ(last_total_, 0);
    } else {
      ASSERT_EQ(why, TrialEnd::AllYearsDone);
      ++all_done;
      EXPECT_EQ(years, years_);
      EXPECT_GT(last_total_, 0);
    }
  }
  int extinct = 0, all_done = 0;

 private:
  std::int32_t years_ = 0, last_year_ = 0;
  std::int64_t last_total_ = -1;
};

// The trials it is told ended extinct are the window's Extinctions; the others ran every year.
TEST(RunObserverTest, ExtinctTrialsAreTheWindowsExtinctions) {
  for (const std::uint32_t seed : {1u, 2u, 12345u}) {
    SCOPED_TRACE(seed);
    CountingObserver observer;
    ModelState m;
    MemorySurface ui;
    StartWithTable(m, ui, kDwindling);
    ui.SetText(Control::NofTrialsBox, "40");
    ui.SetText(Control::Runsbox, "6");
    StartBtnClick(m, ui, FixedSeeds({seed}), &observer);
    EXPECT_EQ(std::to_string(observer.extinct), ui.Text(Control::ExtinctionsBox));
    EXPECT_GT(observer.extinct, 0);
    EXPECT_EQ(observer.extinct + observer.all_done, 40);
  }
}

// Trial 1 of a press of several trials draws exactly what a one-trial press with the same seed
// draws: after y years it holds the population a one-trial, y-year press shows.
TEST(RunObserverTest, FirstTrialFollowsAOneTrialPressYearByYear) {
  constexpr int kYears = 8;
  struct FirstTrial : RunObserver {
    void YearEnded(std::int32_t trial, std::int32_t, const ModelState& m) override {
      if (trial == 1) rows.push_back(LoggingObserver::Classes(m));
    }
    std::vector<std::string> rows;
  } observer;
  RunPresses(kReferenceTable, {{"5", std::to_string(kYears), 4242}}, &observer);
  ASSERT_EQ(observer.rows.size(), static_cast<std::size_t>(kYears));
  for (int years = 1; years <= kYears; ++years) {
    SCOPED_TRACE(years);
    ModelState m;
    MemorySurface ui;
    StartWithTable(m, ui, kReferenceTable);
    ui.SetText(Control::NofTrialsBox, "1");
    ui.SetText(Control::Runsbox, std::to_string(years));
    StartBtnClick(m, ui, FixedSeeds({4242}));
    std::string shown;
    for (int c = 1; c <= kAgeClasses; ++c) shown += " " + ui.Cell(c, 4);
    EXPECT_EQ(observer.rows[years - 1], shown);
  }
}

// A press of one trial steps on from the press before it when that was of one trial too and
// ended, and nothing since put the year counter back: a reset, a press of several trials or
// of none, a press whose years began and failed.
TEST(RunObserverTest, APressOfOneTrialIsToldWhenItStepsOn) {
  struct StepsOn : RunObserver {
    void PressStarted(const PressStart& press) override { steps_on.push_back(press.steps_on); }
    std::vector<bool> steps_on;
  };
  // Before the last press: "T Y" presses T trials of Y years, "reset" resets from the table.
  struct Case {
    const char* name;
    std::vector<std::string> before;
    bool steps_on;  // the last press, of one trial of 2 years
  };
  const Case cases[] = {
      {"the first press", {}, false},
      {"after one trial", {"1 3"}, true},
      {"after steps of one trial", {"1 3", "1 1", "1 2"}, true},
      {"after a reset", {"1 3", "reset"}, false},
      {"after several trials", {"1 3", "4 2"}, false},
      {"after no trials", {"1 3", "0 2"}, false},
      {"after a Run of no years, which runs nothing", {"1 3", "1 0"}, true},
      {"after a press refused for its trials", {"1 3", "-1 2"}, true},
      {"after one trial that followed several", {"4 2", "1 3"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelState m;
    MemorySurface ui;
    StartWithTable(m, ui, kReferenceTable);
    StepsOn observer;
    for (const std::string& step : c.before) {
      if (step == "reset") {
        ValGridExit(m, ui);
        continue;
      }
      ui.SetText(Control::NofTrialsBox, step.substr(0, step.find(' ')));
      ui.SetText(Control::Runsbox, step.substr(step.find(' ') + 1));
      try {
        StartBtnClick(m, ui, FixedSeeds({17}), &observer);
      } catch (const EPropertyError&) {
        EXPECT_EQ(step, "-1 2");  // the only press meant to be refused
      }
    }
    observer.steps_on.clear();
    ui.SetText(Control::NofTrialsBox, "1");
    ui.SetText(Control::Runsbox, "2");
    StartBtnClick(m, ui, FixedSeeds({18}), &observer);
    EXPECT_EQ(observer.steps_on, std::vector<bool>{c.steps_on});
  }
}

}  // namespace
}  // namespace lumaq
