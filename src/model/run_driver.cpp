#include "model/run_driver.h"

#include <cstdint>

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

// Runs the years of one trial and tells the observer of each; returns why the trial stopped
// and, in `years_run`, after how many years.
TrialEnd RunYears(ModelState& m, WindowSurface& ui, std::int32_t trial, RunObserver* observer,
                  const YearDraws* draws, std::int32_t& years_run) {
  for (std::int64_t year = 1; year <= m.Years; ++year) {
    const bool ended = draws ? YearlyStep(m, ui, *draws) : YearlyStep(m, ui);
    years_run = static_cast<std::int32_t>(year);
    if (observer) observer->YearEnded(trial, years_run, m);
    if (ended) return m.NewTotal == 0 ? TrialEnd::Extinct : TrialEnd::PassedCap;
  }
  return TrialEnd::AllYearsDone;
}

}  // namespace

void RunTrials(ModelState& m, WindowSurface& ui, const Clock& clock, RunObserver* observer,
               const YearDraws* draws) {
  RandomizeFromClock(m, clock);
  // Until the first trial ends the bar shows the previous run's last position.
  ui.SetProgressMaximum(m.Trials);
  ui.SetVisible(Control::ProgressBar1, true);
  if (observer) observer->PressStarted(m.GeneratorSeed, m.Trials, m.Years);
  // 64-bit counters: a count of 2,147,483,647 trials or years must not wrap the loop.
  for (std::int64_t t = 1; t <= m.Trials; ++t) {
    // Before the restore: from the second trial on this describes the previous trial's end.
    ShowAddedShare(m, ui);
    if (t == 1 && ui.StartTag() == 1) {
      SaveStartPop(m);
      ui.SetStartTag(0);
    }
    if (t > 1) RestoreStartPop(m, ui);
    const auto trial = static_cast<std::int32_t>(t);
    if (observer) observer->TrialStarted(trial, m);
    std::int32_t years_run = 0;
    const TrialEnd why = RunYears(m, ui, trial, observer, draws, years_run);
    if (observer) observer->TrialEnded(trial, years_run, why);
    WritePopulation(m, ui);
    ui.SetText(Control::OldPopBox, FormatInteger(m.OldTotal));
    ShowOverallGrowth(m, ui);
    if (m.Trials == 1) {
      m.StatCount = YearsSinceReset(m);
      ShowRunStats(m, ui);
      if (observer) observer->RunStatsShown(m);
    }
    ui.SetProgressPosition(static_cast<std::int32_t>(t));
  }
  if (m.Trials > 1) {
    // Formed in 64 bits, so it neither wraps nor reaches 0 for any count of trials and years.
    m.StatCount = static_cast<std::int64_t>(m.Trials) * m.Years;
    ShowRunStats(m, ui);
    if (observer) observer->RunStatsShown(m);
    RestoreStartPop(m, ui);
    WritePopulation(m, ui);
    m.GrowthSum = 0;
    m.GrowthSumSq = 0;
    m.Extinctions = 0;
  }
  ui.SetText(Control::StartBtn, "Run");
  ui.SetVisible(Control::ProgressBar1, false);
  if (observer) observer->PressEnded();
}

void StartBtnClick(ModelState& m, WindowSurface& ui, const Clock& clock, RunObserver* observer,
                   const YearDraws* draws) {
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
    RunTrials(m, ui, clock, observer, draws);
  } catch (...) {
    // Nothing runs any more: the window must not go on claiming a run.
    ui.SetText(Control::StartBtn, "Run");
    ui.SetVisible(Control::ProgressBar1, false);
    throw;
  }
}

}  // namespace lumaq
