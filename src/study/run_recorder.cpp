// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/run_recorder.h"

#include "model/reset.h"
#include "model/run_displays.h"

namespace lumaq {

RunRecorder::RunRecorder(std::optional<std::int64_t> threshold, std::int64_t totals_limit)
    : threshold_(threshold), totals_left_(totals_limit) {}

void RunRecorder::PressStarted(std::uint32_t seed, std::int32_t trials, std::int32_t years) {
  PressRecord press;
  press.seed = seed;
  press.trials = trials;
  press.years = years;
  presses_.push_back(std::move(press));
}

void RunRecorder::TrialStarted(std::int32_t trial, const ModelState& m) {
  PressRecord& press = presses_.back();
  last_total_ = TotalFemales(m);
  fell_below_ = false;
  trajectories_complete_before_ = press.trajectories_complete;
  trial_open_ = true;
  // A trial's totals are kept whole or not at all: years + 1 values at most.
  const std::int64_t needed = static_cast<std::int64_t>(press.years) + 1;
  keeping_totals_ = press.trajectories_complete && needed <= totals_left_;
  if (keeping_totals_) {
    totals_left_ -= needed;
    press.trajectories.push_back({trial, TrialEnd::AllYearsDone, {last_total_}});
    press.trajectories.back().totals.reserve(static_cast<std::size_t>(needed));
  } else {
    press.trajectories_complete = false;
  }
}

void RunRecorder::YearEnded(std::int32_t, std::int32_t year, const ModelState& m) {
  PressRecord& press = presses_.back();
  last_total_ = m.NewTotal;
  if (keeping_totals_) press.trajectories.back().totals.push_back(last_total_);
  if (threshold_ && !fell_below_ && last_total_ < *threshold_) {
    fell_below_ = true;
    fell_below_year_ = year;
    ++press.first_below_in_year[year];
  }
}

void RunRecorder::TrialEnded(std::int32_t, std::int32_t years, TrialEnd why) {
  PressRecord& press = presses_.back();
  trial_open_ = false;
  ++press.trials_ended;
  if (why == TrialEnd::Extinct) {
    ++press.extinctions;
    ++press.extinct_in_year[years];
  } else if (why == TrialEnd::PassedCap) {
    ++press.passed_cap;
  }
  ++press.final_totals[last_total_];
  if (keeping_totals_) {
    press.trajectories.back().end = why;
    // Give back what the years the trial did not run had set aside.
    totals_left_ += static_cast<std::int64_t>(press.years) - years;
  }
}

void RunRecorder::RunStatsShown(const ModelState& m) {
  const GrowthStatistics stats = YearlyGrowthStatistics(m);
  presses_.back().growth_mean = static_cast<double>(stats.mean);
  presses_.back().growth_variance = stats.variance;
}

void RunRecorder::PressStopped(std::int32_t trials, std::int32_t years) {
  PressRecord& press = presses_.back();
  if (trial_open_) {
    // The trial under way is dropped: take back what it recorded.
    trial_open_ = false;
    if (keeping_totals_) {
      press.trajectories.pop_back();
      totals_left_ += static_cast<std::int64_t>(press.years) + 1;
    }
    press.trajectories_complete = trajectories_complete_before_;
    if (fell_below_) {
      auto found = press.first_below_in_year.find(fell_below_year_);
      if (--found->second == 0) press.first_below_in_year.erase(found);
    }
  }
  press.trials = trials;
  press.years = years;
}

void RunRecorder::PressEnded() { presses_.back().complete = true; }

}  // namespace lumaq
