// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/run_driver.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "model/number_text.h"
#include "model/reset.h"
#include "model/run_displays.h"
#include "model/yearly_step.h"

namespace lumaq {

void ReadTrials(ModelState& m, WindowSurface& ui) {
  m.Trials = ParseInteger(ui.Text(Control::NofTrialsBox));
}

void ReadYears(ModelState& m, WindowSurface& ui) {
  m.Years = ParseInteger(ui.Text(Control::Runsbox));
}

namespace {

// How the years of one trial went.
struct YearsRun {
  TrialEnd why = TrialEnd::AllYearsDone;
  std::int32_t years = 0;   // years simulated
  bool stop = false;        // the observer asked to stop after the last of them
  bool unfinished = false;  // and that was before the trial's end
};

// Runs the years of one trial, tells the observer of each and asks it after each whether to
// stop.
YearsRun RunYears(ModelState& m, WindowSurface& ui, std::int32_t trial, RunObserver* observer,
                  const YearDraws* draws, DeathsAhead& ahead, YearHook* hook) {
  YearsRun run;
  for (std::int64_t year = 1; year <= m.Years; ++year) {
    ahead.SetMoreYears(year < m.Years && (!hook || hook->CountDeathsAhead()));
    if (hook) hook->BeforeYear(trial, static_cast<std::int32_t>(year), m);
    const bool ended = draws  ? YearlyStep(m, ui, *draws)
                       : hook ? YearlyStep(m, ui, ahead, *hook)
                              : YearlyStep(m, ui, ahead);
    run.years = static_cast<std::int32_t>(year);
    if (observer) {
      observer->YearEnded(trial, run.years, m);
      observer->Poll();
      run.stop = observer->StopRequested();
    }
    if (ended) {
      run.why = m.NewTotal == 0 ? TrialEnd::Extinct : TrialEnd::PassedCap;
      return run;
    }
    if (run.stop) {
      run.unfinished = year < m.Years;
      return run;
    }
  }
  return run;
}

// What a stop needs to drop the trial under way from a press of several trials: the model and
// the texts its years overwrite, as the trials before it left them.
class DropPoint {
 public:
  // Before the first trial: the texts the window shows at the press.
  explicit DropPoint(const WindowSurface& ui)
      : added_share_(ui.Text(Control::BCfracLabel)),
        new_pop_(ui.Text(Control::NewPopBox)),
        year_growth_(ui.Text(Control::YearGrowthBox)),
        year_cell_(ui.Cell(0, kPopulationRow)) {}

  // Trial `trial` starts from m (its start population saved, not yet restored).
  void TrialStarting(std::int32_t trial, const ModelState& m) {
    if (trial > 1) before_previous_ = std::move(at_start_);
    at_start_ = m;
  }

  // Drops trial `trial`: the model goes back to where it started and the window shows again
  // what it showed when the previous trial ended (or, for the first, at the press).
  void Drop(std::int32_t trial, ModelState& m, WindowSurface& ui) const {
    m = at_start_;
    if (trial == 1) {
      ui.SetText(Control::BCfracLabel, added_share_);
      ui.SetCell(0, kPopulationRow, year_cell_);
      ui.SetText(Control::NewPopBox, new_pop_);
      ui.SetText(Control::YearGrowthBox, year_growth_);
      return;
    }
    // The displays of the previous trial's start and last year, shown again from copies so
    // that nothing they count reaches the model.
    ModelState shown = before_previous_;
    ShowAddedShare(shown, ui);
    shown = m;
    ShowYearCounter(shown, ui);
    ShowNewTotal(shown, ui);
    RecordYearGrowth(shown, ui);
  }

 private:
  std::string added_share_, new_pop_, year_growth_, year_cell_;
  ModelState at_start_;
  ModelState before_previous_;
};

}  // namespace

void RunTrials(ModelState& m, WindowSurface& ui, const Clock& clock, RunObserver* observer,
               const YearDraws* draws, YearHook* hook) {
  RandomizeFromClock(m, clock);
  if (hook) hook->PressStarted(m);
  // The reset's rates come back when the press ends, also when it fails.
  struct RatesBack {
    YearHook* hook;
    ModelState& m;
    ~RatesBack() {
      if (hook) hook->PressEnded(m);
    }
  } rates_back{hook, m};
  // Until the first trial ends the bar shows the previous run's last position.
  ui.SetProgressMaximum(m.Trials);
  ui.SetVisible(Control::ProgressBar1, true);
  if (observer)
    observer->PressStarted({.seed = m.GeneratorSeed,
                            .trials = m.Trials,
                            .years = m.Years,
                            .steps_on = m.SteppingOn && m.Trials == 1});
  // From the first year on the population is no longer where the press before left it.
  m.SteppingOn = false;
  const std::int32_t trials_asked = m.Trials;
  // Only a run that may be stopped keeps what dropping a trial needs.
  std::optional<DropPoint> drop_point;
  if (observer && m.Trials > 1) drop_point.emplace(ui);
  std::optional<std::int32_t> stopped_after;  // trials complete when a stop ended the press
  DeathsAhead ahead;
  // 64-bit counters: a count of 2,147,483,647 trials or years must not wrap the loop.
  for (std::int64_t t = 1; t <= m.Trials; ++t) {
    const auto trial = static_cast<std::int32_t>(t);
    // Before the restore: from the second trial on this describes the previous trial's end.
    ShowAddedShare(m, ui);
    if (t == 1 && ui.StartTag() == 1) {
      SaveStartPop(m);
      ui.SetStartTag(0);
    }
    if (drop_point) drop_point->TrialStarting(trial, m);
    if (t > 1) RestoreStartPop(m, ui);
    if (observer) observer->TrialStarted(trial, m);
    const YearsRun run = RunYears(m, ui, trial, observer, draws, ahead, hook);
    if (run.unfinished && drop_point) {
      drop_point->Drop(trial, m, ui);
      observer->TrialDropped(trial);
      stopped_after = trial - 1;
      break;
    }
    if (run.unfinished) {
      // One trial: it ends here, as though no more years had been asked for.
      m.Years = run.years;
      stopped_after = trial;
    }
    if (observer) observer->TrialEnded(trial, run.years, run.why);
    WritePopulation(m, ui);
    ui.SetText(Control::OldPopBox, FormatInteger(m.OldTotal));
    ShowOverallGrowth(m, ui);
    if (m.Trials == 1) {
      m.StatCount = YearsSinceReset(m);
      ShowRunStats(m, ui);
      if (observer) observer->RunStatsShown(m);
    }
    ui.SetProgressPosition(trial);
    if (run.stop && t < m.Trials) {
      stopped_after = trial;
      break;
    }
  }
  if (stopped_after) {
    // The results are those of a press of the trials completed.
    m.Trials = *stopped_after;
    observer->PressStopped(m.Trials, m.Years);
  }
  if (trials_asked > 1) {
    // Formed in 64 bits, so it neither wraps nor reaches 0 for any count of trials and years.
    m.StatCount = static_cast<std::int64_t>(m.Trials) * m.Years;
    ShowRunStats(m, ui, true);
    // A press stopped before its first trial ended shows no statistics.
    if (observer && m.StatCount > 0) observer->RunStatsShown(m);
    RestoreStartPop(m, ui);
    WritePopulation(m, ui);
    m.GrowthSum = 0;
    m.GrowthSumSq = 0;
    m.Extinctions = 0;
  }
  m.SteppingOn = trials_asked == 1;
  ui.SetText(Control::StartBtn, "Run");
  ui.SetVisible(Control::ProgressBar1, false);
  if (observer) observer->PressEnded();
}

void StartBtnClick(ModelState& m, WindowSurface& ui, const Clock& clock, RunObserver* observer,
                   const YearDraws* draws, YearHook* hook) {
  ReadTrials(m, ui);
  m.Extinctions = 0;
  if (m.Trials < 2) {
    ui.SetStartTag(0);
  } else {
    ui.SetStartTag(1);
    m.GrowthSum = 0;
    m.GrowthSumSq = 0;
  }
  ReadYears(m, ui);
  if (m.Years <= 0) return;
  ui.SetText(Control::StartBtn, "RUNNING");
  try {
    RunTrials(m, ui, clock, observer, draws, hook);
  } catch (...) {
    // Nothing runs any more: the window must not go on claiming a run.
    ui.SetText(Control::StartBtn, "Run");
    ui.SetVisible(Control::ProgressBar1, false);
    throw;
  }
}

}  // namespace lumaq
