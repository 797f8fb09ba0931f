// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/run_recorder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/reset.h"
#include "model/run_displays.h"

namespace lumaq {

// totals_budget_ bounds how many yearly totals the kept trajectories may hold across the whole
// run.
RunRecorder::RunRecorder(std::optional<std::int64_t> threshold, std::int64_t totals_limit)
    : threshold_(threshold), totals_budget_(totals_limit) {}

void RunRecorder::PressStarted(const PressStart& start) {
  const std::int32_t years = start.years;
  PressRecord press;
  press.seed = start.seed;
  press.trials = start.trials;
  press.years = years;
  press.decline_percent = decline_;
  // Years above kTotalsByYearLimit use a stride of ceil(years / limit), so a run of 2.5 times the
  // limit keeps every third year.
  press.totals_stride =
      years > kTotalsByYearLimit
          ? static_cast<std::int32_t>((static_cast<std::int64_t>(years) + kTotalsByYearLimit - 1) /
                                      kTotalsByYearLimit)
          : 1;
  // Entries go at years 0, stride, 2 · stride, ... below years, and the last year is always added,
  // even when it is not a multiple of the stride.
  for (std::int64_t year = 0; year < years; year += press.totals_stride)
    press.living_by_year.push_back({static_cast<std::int32_t>(year)});
  press.living_by_year.push_back({years});
  presses_.push_back(std::move(press));
}

void RunRecorder::TrialStarted(std::int32_t trial, const ModelState& m) {
  // PressStarted must come first: presses_.back() is the press this trial belongs to.
  PressRecord& press = presses_.back();
  last_total_ = TotalFemales(m);
  log_years_ = 0;
  log_mean_ = 0;
  log_m2_ = 0;
  start_total_ = min_total_ = last_total_;
  min_total_after_start_ = std::numeric_limits<std::int64_t>::max();
  // kept_totals_ starts with the year-0 total, so its index i lines up with living_by_year[i].
  kept_totals_.assign(1, last_total_);
  fell_below_ = false;
  // Saved so that TrialDropped can restore the flag this trial may clear.
  trajectories_complete_before_ = press.trajectories_complete;
  // A trial's totals are kept whole or not at all: years + 1 values at most.
  keeping_totals_ = press.trajectories_complete && totals_budget_.Take(press.years);
  if (keeping_totals_) {
    press.trajectories.push_back({trial, TrialEnd::AllYearsDone, {last_total_}});
    press.trajectories.back().totals.reserve(static_cast<std::size_t>(press.years) + 1);
  } else {
    press.trajectories_complete = false;
  }
}

void RunRecorder::YearEnded(std::int32_t, std::int32_t year, const ModelState& m) {
  PressRecord& press = presses_.back();
  // A year with 0 at either end has no logarithm and is skipped; the rest update the trial's
  // running mean and squared deviations one value at a time.
  if (last_total_ > 0 && m.NewTotal > 0) {
    const long double x = std::log(static_cast<long double>(m.NewTotal) / last_total_);
    const long double delta = x - log_mean_;
    log_mean_ += delta / static_cast<long double>(++log_years_);
    log_m2_ += delta * (x - log_mean_);
  }
  last_total_ = m.NewTotal;
  min_total_ = std::min(min_total_, last_total_);
  min_total_after_start_ = std::min(min_total_after_start_, last_total_);
  // The same years as living_by_year (on the stride, plus the last year), so the indices stay
  // aligned.
  if (year % press.totals_stride == 0 || year == press.years) kept_totals_.push_back(last_total_);
  if (keeping_totals_) press.trajectories.back().totals.push_back(last_total_);
  // Only a trial's first fall below the threshold is counted, in the year it happened.
  if (threshold_ && !fell_below_ && last_total_ < *threshold_) {
    fell_below_ = true;
    fell_below_year_ = year;
    ++press.first_below_in_year[year];
  }
}

void RunRecorder::TrialEnded(std::int32_t, std::int32_t years, TrialEnd why) {
  PressRecord& press = presses_.back();
  ++press.trials_ended;
  if (why == TrialEnd::Extinct) {
    ++press.extinctions;
    ++press.extinct_in_year[years];
  } else if (why == TrialEnd::PassedCap) {
    ++press.passed_cap;
  }
  ++press.final_totals[last_total_];
  ++press.minimum_totals[min_total_];
  ++press.minimum_totals_after_start[min_total_after_start_];
  // Declined when the minimum after the start is at most decline_percent % of the start, compared
  // without dividing: start 200 at 50 % counts a minimum of 100 or less.
  if (press.decline_percent && static_cast<long double>(min_total_after_start_) * 100 <=
                                   static_cast<long double>(*press.decline_percent) * start_total_)
    ++press.declined;
  // Both sizes bound the loop, since a trial that ended early kept fewer totals; totals of 0 add
  // nothing to the living sums.
  for (std::size_t i = 0; i < kept_totals_.size() && i < press.living_by_year.size(); ++i) {
    if (kept_totals_[i] <= 0) continue;
    const long double total = static_cast<long double>(kept_totals_[i]);
    LivingTotals& living = press.living_by_year[i];
    ++living.trials;
    living.sum += total;
    living.sum_squares += total * total;
  }
  if (log_years_ > 0) {
    // Chan's combination of the press's mean and squared deviations with the trial's.
    const long double n_a = static_cast<long double>(press.log_growth_years);
    const long double n_b = static_cast<long double>(log_years_);
    const long double delta = log_mean_ - press.log_growth_mean;
    press.log_growth_years += log_years_;
    // For the first trial n_a is 0, so the press takes the trial's mean and m2 unchanged.
    press.log_growth_mean += delta * n_b / (n_a + n_b);
    press.log_growth_m2 += log_m2_ + delta * delta * n_a * n_b / (n_a + n_b);
  }
  if (keeping_totals_) {
    press.trajectories.back().end = why;
    totals_budget_.Ended(press.years, years);
  }
}

void RunRecorder::RunStatsShown(const ModelState& m) {
  // Each call overwrites the press's growth figures, so the last call made before the press ends
  // is the one kept.
  const GrowthStatistics stats = YearlyGrowthStatistics(m);
  presses_.back().growth_mean = static_cast<double>(stats.mean);
  presses_.back().growth_variance = stats.variance;
}

void RunRecorder::TrialDropped(std::int32_t) {
  // Take back what the trial recorded before it ends: its totals and its fall below the
  // threshold. The rest is added only when a trial ends.
  PressRecord& press = presses_.back();
  if (keeping_totals_) {
    press.trajectories.pop_back();
    totals_budget_.Dropped(press.years);
    keeping_totals_ = false;
  }
  // The dropped trial may have cleared trajectories_complete; it goes back to its value from
  // before the trial.
  press.trajectories_complete = trajectories_complete_before_;
  if (fell_below_) {
    auto found = press.first_below_in_year.find(fell_below_year_);
    // The entry exists, since YearEnded added to it for this trial; at zero it is removed so the
    // year does not show up with no trials.
    if (--found->second == 0) press.first_below_in_year.erase(found);
    fell_below_ = false;
  }
}

// A stopped press keeps the trials and years it reached, and complete stays false.
void RunRecorder::PressStopped(std::int32_t trials, std::int32_t years) {
  PressRecord& press = presses_.back();
  press.trials = trials;
  press.years = years;
}

// complete is set only here, so a press that was stopped without reaching PressEnded stays
// incomplete.
void RunRecorder::PressEnded() { presses_.back().complete = true; }

}  // namespace lumaq
