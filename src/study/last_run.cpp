// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/last_run.h"

#include <span>
#include <utility>

#include "model/reset.h"
#include "study/summary_json.h"
#include "study/trajectory_csv.h"

namespace lumaq {

namespace {

// Appends one year's row to the trial's vector: the first kAgeClasses counts of Pop.
void AppendClasses(std::vector<std::int32_t>& out, const ModelState& m) {
  out.insert(out.end(), m.Pop.begin(), m.Pop.begin() + kAgeClasses);
}

}  // namespace

LastRunRecorder::LastRunRecorder(std::int64_t rows_limit, std::int64_t totals_limit)
    : rows_limit_(rows_limit), totals_limit_(totals_limit) {}

void LastRunRecorder::SetContext(const TableTexts& table, const std::string& file) {
  table_ = table;
  file_ = file;
}

void LastRunRecorder::PressStarted(const PressStart& press) {
  // A fresh recorder for each press: the limits hold per press, and a long session does not
  // pile up presses nobody looks at any more.
  press_.emplace(std::nullopt, totals_limit_);
  press_->PressStarted(press);
  // Rates, kept classes and the rows budget start afresh for each press. classes_complete_ starts
  // true and turns false once a trial is refused.
  rates_.reset();
  classes_.clear();
  classes_complete_ = true;
  keeping_classes_ = false;
  rows_budget_ = TrialBudget(rows_limit_);
  press_years_ = press.years;
  // Only a press this recorder saw end can be stepped on from.
  continues_ = press.steps_on && last_ && stepped_from_;
  // Stays false until PressEnded sets it, so a press that starts but never ends leaves nothing to
  // step on from.
  stepped_from_ = false;
}

void LastRunRecorder::TrialStarted(std::int32_t trial, const ModelState& m) {
  if (!press_) return;
  press_->TrialStarted(trial, m);
  // The first trial's state supplies the rates and the year counter that Merge turns into its
  // offset.
  if (trial == 1) {
    rates_ = LifeRatesOf(m);  // analysed when the summary is asked for, after the run
    start_year_ = m.Year;
  }
  // Saved so that TrialDropped can undo what this trial does to classes_complete_.
  classes_complete_before_ = classes_complete_;
  // A trial's classes are kept only if every earlier trial's were kept and the budget grants
  // press_years_ more rows. After the first refusal, no later trial is kept, so classes holds the
  // first trials in order.
  keeping_classes_ = classes_complete_ && rows_budget_.Take(press_years_);
  if (keeping_classes_) {
    classes_.emplace_back();
    // Reserves room for year 0 and each year of the press: 10 years need 11 rows of kAgeClasses
    // values.
    classes_.back().reserve((static_cast<std::size_t>(press_years_) + 1) * kAgeClasses);
    AppendClasses(classes_.back(), m);
  } else {
    classes_complete_ = false;
  }
}

void LastRunRecorder::YearEnded(std::int32_t trial, std::int32_t year, const ModelState& m) {
  if (!press_) return;
  press_->YearEnded(trial, year, m);
  if (keeping_classes_) AppendClasses(classes_.back(), m);
}

void LastRunRecorder::TrialEnded(std::int32_t trial, std::int32_t years, TrialEnd why) {
  if (!press_) return;
  press_->TrialEnded(trial, years, why);
  if (keeping_classes_) rows_budget_.Ended(press_years_, years);
}

void LastRunRecorder::RunStatsShown(const ModelState& m) {
  if (press_) press_->RunStatsShown(m);
}

void LastRunRecorder::TrialDropped(std::int32_t trial) {
  if (!press_) return;
  press_->TrialDropped(trial);
  if (keeping_classes_) {
    classes_.pop_back();
    rows_budget_.Dropped(press_years_);
    keeping_classes_ = false;
  }
  // Restoring the saved flag means a dropped trial that was refused does not mark the press
  // incomplete.
  classes_complete_ = classes_complete_before_;
}

void LastRunRecorder::PressStopped(std::int32_t trials, std::int32_t years) {
  if (press_) press_->PressStopped(trials, years);
}

void LastRunRecorder::PressEnded() {
  if (!press_) return;
  press_->PressEnded();
  // Moved, not copied: the press ends without copying its totals.
  PressRecord record = std::move(press_->TakePresses().back());
  press_.reset();
  if (continues_) {
    Merge(*last_, record);
  } else {
    LastRun run;
    run.record = std::move(record);
    run.seeds = {run.record.seed};
    run.rates = rates_;
    run.classes = std::move(classes_);
    run.classes_complete = classes_complete_;
    run.table = table_;
    run.file = file_;
    last_ = std::move(run);
  }
  // Only from now on may the next press step on from this one, and PressesEnded tells that Last()
  // changed.
  stepped_from_ = true;
  ++presses_ended_;
}

void LastRunRecorder::Merge(LastRun& sequence, const PressRecord& step) {
  PressRecord& into = sequence.record;
  // The years the sequence had run when this press started: its trajectory's index of year 0.
  const std::int32_t offset = start_year_ - 1;
  // Once the sequence has died out or passed the cap, later steps change neither its counts nor
  // its trajectory's end.
  const bool ended_before = into.extinctions > 0 || into.passed_cap > 0;
  // For example, a start_year_ of 11 gives an offset of 10; a step of 5 years then makes
  // into.years 15, and an extinction in the step's year 3 is counted at year 13.
  into.years = offset + step.years;
  into.trials = 1;
  into.trials_ended = 1;
  if (!ended_before) {
    // A trial that died out stays extinct: its first extinction counts, not the empty years.
    into.extinctions = step.extinctions;
    into.passed_cap = step.passed_cap;
    for (const auto& [year, count] : step.extinct_in_year)
      into.extinct_in_year[offset + year] += count;
  }
  into.final_totals = step.final_totals;
  // The earlier mean stays when the step has none; the variance always comes from the step.
  if (step.growth_mean) into.growth_mean = step.growth_mean;
  into.growth_variance = step.growth_variance;
  if (into.trajectories_complete && step.trajectories_complete && into.trajectories.size() == 1 &&
      step.trajectories.size() == 1) {
    Trajectory& t = into.trajectories.front();
    const auto& more = step.trajectories.front().totals;
    // The step's first total, its year 0, is the state the sequence already ended on, so it is
    // skipped.
    t.totals.insert(t.totals.end(), more.begin() + 1, more.end());
    if (!ended_before) t.end = step.trajectories.front().end;
  } else {
    // Unless both sides hold exactly one complete trajectory, the trajectory is dropped, and it
    // stays dropped for every later step.
    into.trajectories.clear();
    into.trajectories_complete = false;
  }
  if (sequence.classes_complete && classes_complete_ && sequence.classes.size() == 1 &&
      classes_.size() == 1) {
    auto& rows = sequence.classes.front();
    rows.insert(rows.end(), classes_.front().begin() + kAgeClasses, classes_.front().end());
  } else {
    sequence.classes.clear();
    sequence.classes_complete = false;
  }
  sequence.seeds.push_back(step.seed);
}

RunSummary SummaryOf(const LastRun& run, const std::string& version) {
  // The record's single seed is replaced by every seed of the sequence, and the analysis is added
  // only when rates were captured.
  RunSummary summary = SummarizePresses({run.record}, std::nullopt, version, run.file);
  summary.seeds = run.seeds;
  if (run.rates) summary.analysis = AnalyzeLifeRates(*run.rates);
  return summary;
}

std::string TrajectoryCsvOf(const LastRun& run) {
  std::string out = TrajectoryCsvHeader();
  // The classes are kept for the first trials, in order.
  for (std::size_t i = 0; i < run.classes.size(); ++i) {
    const std::vector<std::int32_t>& rows = run.classes[i];
    const auto trial = static_cast<std::int32_t>(i + 1);
    // Rows are cut into groups of kAgeClasses, with the year counting from 0. A trailing group
    // shorter than kAgeClasses is not written.
    for (std::size_t at = 0, year = 0; at + kAgeClasses <= rows.size(); at += kAgeClasses, ++year)
      AppendTrajectoryCsvRow(
          out, 1, trial, static_cast<std::int32_t>(year),
          std::span<const std::int32_t, kAgeClasses>(rows.data() + at, kAgeClasses));
  }
  return out;
}

}  // namespace lumaq
