// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder of a study: an observer of the run driver that keeps, for each press, the seed
// and what every trial came to, so the risks can be estimated after the run.
//
// Memory stays bounded however long the run: the outcomes are kept as counts (trials that went
// extinct in year y, trials that ended with total t), which never outnumber the years of a
// trial and the distinct final totals. The yearly totals of whole trials (for plots) are kept
// only while their count stays within totals_limit values over the whole run; later trials
// keep their outcome but not their totals (PressRecord::trajectories_complete says so).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "model/model_state.h"
#include "model/run_observer.h"
#include "study/trial_budget.h"

namespace lumaq {

// The totals of one trial: totals[y] is the sum of the classes at the end of year y, totals[0]
// the population the trial started from.
struct Trajectory {
  std::int32_t trial = 0;  // from 1
  TrialEnd end = TrialEnd::AllYearsDone;
  std::vector<std::int64_t> totals;
};

// The totals of the trials alive at the end of one year (year 0: the start): how many, and the
// sum of their totals and of the squares.
struct LivingTotals {
  std::int32_t year = 0;
  std::int64_t trials = 0;
  long double sum = 0;
  long double sum_squares = 0;
};

// Years of a press kept by year for the totals: every year up to this many, beyond every s-th
// (s = ceil(years / limit)) and the last.
inline constexpr std::int32_t kTotalsByYearLimit = 1'000;

// One press of Run as recorded.
struct PressRecord {
  std::uint32_t seed = 0;  // the seed the press started from
  // As read from the trials and years boxes; a stopped press counts the trials completed (one
  // trial: the years it ran).
  std::int32_t trials = 0;
  std::int32_t years = 0;         // years per trial
  std::int64_t trials_ended = 0;  // trials that ended (all of them once `complete`)
  std::int64_t extinctions = 0;   // trials that ended with no females
  std::int64_t passed_cap = 0;    // trials that ended with more than 1,000,000 females
  // Year (from 1) -> trials that went extinct in that year.
  std::map<std::int32_t, std::int64_t> extinct_in_year;
  // With a threshold: year (from 1) -> trials whose total first fell below it in that year.
  std::map<std::int32_t, std::int64_t> first_below_in_year;
  // Total at the end of the trial -> trials that ended with it.
  std::map<std::int64_t, std::int64_t> final_totals;
  // The mean and sample variance of the yearly growth the window showed, at full precision;
  // the variance is absent where the window shows "##".
  std::optional<double> growth_mean;
  std::optional<double> growth_variance;
  // ln(N(t) / N(t - 1)) over every year t whose start and end totals are both above 0, in all
  // trials: their count, mean and sum of squared deviations from the mean (Welford).
  std::int64_t log_growth_years = 0;
  long double log_growth_mean = 0;
  long double log_growth_m2 = 0;
  // Each trial's smallest total over years 0 .. its last -> trials (the minimum abundance),
  // and over years 1 .. its last -> trials (a trial fell below N in some year 1 .. Y exactly
  // when this is below N).
  std::map<std::int64_t, std::int64_t> minimum_totals;
  std::map<std::int64_t, std::int64_t> minimum_totals_after_start;
  // With a decline: its percent, and the trials whose total at the end of some year 1 .. Y was
  // that percent of their start or less.
  std::optional<double> decline_percent;
  std::int64_t declined = 0;
  // The living trials' totals by year: years 0, s, 2s, ... and the last, s = totals_stride.
  std::int32_t totals_stride = 1;
  std::vector<LivingTotals> living_by_year;
  // The first trials' totals, as many as the limit allowed.
  std::vector<Trajectory> trajectories;
  bool trajectories_complete = true;  // every trial's totals are in `trajectories`
  bool complete = false;              // the press ran to its end (it did not fail)
};

class RunRecorder : public RunObserver {
 public:
  // 4,000,000 totals: 32 MB, e.g. 10,000 trials of 399 years.
  static constexpr std::int64_t kDefaultTotalsLimit = 4'000'000;

  // threshold: count the trials whose total falls below it (quasi-extinction); none without.
  explicit RunRecorder(std::optional<std::int64_t> threshold = std::nullopt,
                       std::int64_t totals_limit = kDefaultTotalsLimit);

  const std::vector<PressRecord>& Presses() const { return presses_; }
  // Hands over the presses recorded so far, leaving none.
  std::vector<PressRecord> TakePresses() { return std::exchange(presses_, {}); }
  std::optional<std::int64_t> Threshold() const { return threshold_; }
  // Also counts the trials that fall to `percent` % of their start or below (from the next
  // press on).
  void SetDecline(std::optional<double> percent) { decline_ = percent; }
  // The thresholds of the risk curve, ascending.
  void SetRiskThresholds(std::vector<std::int64_t> thresholds) {
    risk_thresholds_ = std::move(thresholds);
  }
  const std::vector<std::int64_t>& RiskThresholds() const { return risk_thresholds_; }

  void PressStarted(const PressStart& press) override;
  void TrialStarted(std::int32_t trial, const ModelState& m) override;
  void YearEnded(std::int32_t trial, std::int32_t year, const ModelState& m) override;
  void TrialEnded(std::int32_t trial, std::int32_t years, TrialEnd why) override;
  void RunStatsShown(const ModelState& m) override;
  // The dropped trial leaves no trace.
  void TrialDropped(std::int32_t trial) override;
  // The press is recorded as one of the trials completed.
  void PressStopped(std::int32_t trials, std::int32_t years) override;
  void PressEnded() override;

 private:
  std::optional<std::int64_t> threshold_;
  std::optional<double> decline_;
  std::vector<std::int64_t> risk_thresholds_;
  TrialBudget totals_budget_;  // the totals the limit still allows
  std::vector<PressRecord> presses_;
  // The trial under way.
  std::int64_t last_total_ = 0;
  // Its log growth, added to the press's when the trial ends (a dropped trial leaves none).
  std::int64_t log_years_ = 0;
  long double log_mean_ = 0;
  long double log_m2_ = 0;
  // Its start, smallest totals and its totals in the years kept by year.
  std::int64_t start_total_ = 0;
  std::int64_t min_total_ = 0;
  std::int64_t min_total_after_start_ = 0;
  std::vector<std::int64_t> kept_totals_;
  bool fell_below_ = false;
  std::int32_t fell_below_year_ = 0;
  bool keeping_totals_ = false;
  bool trajectories_complete_before_ = true;  // as the trials before it left the flag
};

}  // namespace lumaq
