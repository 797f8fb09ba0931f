// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the charts window shows: the last press of Run, kept by an observer the window hands to
// every press. It collects plain numbers during the run (the recorder's outcomes and totals and
// each trial's classes year by year) and draws nothing.
//
// Stepping one trial at a time continues a sequence: a press of one trial that steps on from the
// one-trial press before it (PressStart::steps_on: no reset, load or press of several trials
// between) adds its years to that press's trajectory instead of replacing it, as the window adds
// them to its year counter.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/run_observer.h"
#include "model/window_surface.h"  // TableTexts
#include "study/leslie_analysis.h"
#include "study/run_recorder.h"
#include "study/run_summary.h"
#include "study/trial_budget.h"

namespace lumaq {

struct LastRun {
  // The press; for a stepped sequence its presses as one trial of all their years, with the
  // seed of the first.
  PressRecord record;
  std::vector<std::uint32_t> seeds;  // the seed of every press the record holds
  // The rates of the table the press ran on, as of its last reset; SummaryOf analyses them as
  // lumaq-batch --analyze does.
  std::optional<LifeRates> rates;
  // For record.trajectories[i]: the classes of every year, year 0 first, 16 values a year.
  std::vector<std::vector<std::int32_t>> classes;
  bool classes_complete = true;  // every trial's classes are in `classes`
  TableTexts table;              // as given by SetContext before the sequence's first press
  std::string file;              // the table file's full path, or empty
};

class LastRunRecorder : public RunObserver {
 public:
  // 500,000 years of 16 classes: 32 MB, e.g. 1,000 trials of 499 years.
  static constexpr std::int64_t kDefaultRowsLimit = 500'000;

  explicit LastRunRecorder(std::int64_t rows_limit = kDefaultRowsLimit,
                           std::int64_t totals_limit = RunRecorder::kDefaultTotalsLimit);

  // The table and file the next press runs on; kept with the run when that press starts a new
  // sequence.
  void SetContext(const TableTexts& table, const std::string& file);

  // The last press that ended; none before the first. A press that failed leaves the one
  // before it.
  const std::optional<LastRun>& Last() const { return last_; }
  // How many presses have ended: a change means Last() changed.
  std::uint64_t PressesEnded() const { return presses_ended_; }

  void PressStarted(const PressStart& press) override;
  void TrialStarted(std::int32_t trial, const ModelState& m) override;
  void YearEnded(std::int32_t trial, std::int32_t year, const ModelState& m) override;
  void TrialEnded(std::int32_t trial, std::int32_t years, TrialEnd why) override;
  void RunStatsShown(const ModelState& m) override;
  void TrialDropped(std::int32_t trial) override;
  void PressStopped(std::int32_t trials, std::int32_t years) override;
  void PressEnded() override;

 private:
  void Merge(LastRun& sequence, const PressRecord& step);

  std::int64_t rows_limit_;
  std::int64_t totals_limit_;
  TableTexts table_;
  std::string file_;
  std::optional<LastRun> last_;
  std::uint64_t presses_ended_ = 0;
  // The press under way.
  std::optional<RunRecorder> press_;
  std::optional<LifeRates> rates_;
  std::vector<std::vector<std::int32_t>> classes_;
  bool classes_complete_ = true;
  bool classes_complete_before_ = true;
  bool keeping_classes_ = false;
  TrialBudget rows_budget_{0};  // the rows of classes the limit still allows in this press
  std::int32_t press_years_ = 0;
  bool continues_ = false;       // this press continues the last one-trial sequence
  bool stepped_from_ = false;    // the last press this recorder saw start also ended
  std::int32_t start_year_ = 0;  // the year counter when the press's trial started
};

// The summary of the last run, as lumaq-batch --summary gives it for one press (with the
// analysis as --analyze adds it), `version` the program's.
RunSummary SummaryOf(const LastRun& run, const std::string& version);

// The trajectory CSV of the last run, as lumaq-batch --trajectories writes one press: every
// year of every trial, a stepped sequence as one trial. Needs classes_complete.
std::string TrajectoryCsvOf(const LastRun& run);

}  // namespace lumaq
