// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a run came to, as plain numbers: the summary lumaq-batch writes as JSON and the charts
// draw. Built from a RunRecorder's presses by the functions of risk_statistics.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "study/leslie_analysis.h"

namespace lumaq {

// A probability estimated from k of n trials, with its 95 % Wilson score interval.
struct Probability {
  double estimate = 0;   // k / n
  double ci95_low = 0;   // in 0 .. estimate; exactly 0 when k = 0
  double ci95_high = 0;  // in estimate .. 1; exactly 1 when k = n
};

// The probability that a trial has ended extinct (or fallen below the threshold) by the end of
// year `year`: the cumulative risk curve.
struct YearProbability {
  std::int32_t year = 0;  // from 1
  Probability probability;
};

// The years after which the extinct trials went extinct.
struct YearsToExtinction {
  double mean = 0;
  std::int32_t min = 0;
  double median = 0;
  std::int32_t max = 0;
};

// The totals at the end of all trials. Percentiles by linear interpolation between the order
// statistics (see Percentile in risk_statistics.h).
struct FinalTotal {
  double mean = 0;
  double p5 = 0, p25 = 0, median = 0, p75 = 0, p95 = 0;
};

// The chance of falling below `threshold` females in some year of a trial.
struct QuasiExtinction {
  std::int64_t threshold = 0;
  std::int64_t trials_below = 0;
  std::optional<Probability> probability;  // absent without trials
  std::vector<YearProbability> by_year;
};

// One press of Run.
struct PressSummary {
  std::int32_t press = 0;  // from 1
  std::uint32_t seed = 0;
  std::int32_t trials = 0;  // trials run
  std::int32_t years = 0;   // years per trial
  std::int64_t extinctions = 0;
  std::int64_t passed_cap = 0;                        // trials that passed 1,000,000 females
  std::optional<Probability> extinction_probability;  // absent without trials
  // Years 1 .. years. A curve of more than kCurveYearsLimit years keeps only the years where it
  // rises and the last year.
  std::vector<YearProbability> extinct_by_year;
  std::optional<YearsToExtinction> years_to_extinction;  // absent without extinctions
  std::optional<FinalTotal> final_total;                 // absent without trials
  // The window's mean and variance of the yearly growth, in percent, at full precision.
  std::optional<double> growth_mean;
  std::optional<double> growth_variance;            // absent where the window shows "##"
  std::optional<QuasiExtinction> quasi_extinction;  // only with a threshold
};

// A whole run of lumaq-batch.
struct RunSummary {
  std::string version;  // the program's
  std::string file;     // the parameter file's absolute path
  // Years and trials as the presses read them; absent when no press ran.
  std::optional<std::int32_t> years;
  std::optional<std::int32_t> trials;
  std::optional<std::int64_t> threshold;
  std::vector<std::uint32_t> seeds;  // one per press, also when read from the clock
  std::vector<PressSummary> presses;
  std::optional<LeslieAnalysis> analysis;  // the table's analysis, when asked for
};

}  // namespace lumaq
