// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a run came to, as plain numbers: the summary lumaq-batch writes as JSON and the charts
// draw. Built from a RunRecorder's presses by the functions of risk_statistics.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/window_surface.h"  // TableTexts
#include "study/environment_growth.h"
#include "study/environment_settings.h"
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

// The stochastic growth rate: the mean of r_t = ln(N(t) / N(t - 1)) over the years t of all
// trials that started and ended with females (so not the year of an extinction), with the
// sample standard deviation of those r_t and the standard error of their mean, sd / sqrt(years).
struct StochasticGrowth {
  std::int64_t years = 0;    // the years counted, over all trials
  double mean = 0;           // per year, as a natural log ratio (0.01: about 1 % a year)
  std::optional<double> sd;  // absent for fewer than 2 years
  std::optional<double> se;
};

// A mean and sample standard deviation over some trials.
struct MeanSd {
  std::int64_t trials = 0;
  std::optional<double> mean;  // absent without trials
  std::optional<double> sd;    // absent for fewer than 2
};

// The total of females at the end of a year: over all trials (a trial that died out counts 0
// in every later year; one that passed 1,000,000 is left out after that year) and over the
// trials still alive (total above 0).
struct TotalsAt {
  std::int32_t year = 0;
  MeanSd all;
  MeanSd surviving;
};

// The expected minimum abundance: the mean over trials of each trial's smallest total, years 0
// to its last, with the standard deviation and the 95 % interval of the mean (mean -+ z sd /
// sqrt(trials), its low end not below 0).
struct ExpectedMinimum {
  double mean = 0;
  std::optional<double> sd;
  std::optional<double> ci95_low, ci95_high;
};

// The risk of falling below a threshold N: in some year 1 .. Y (interval) and at the end of
// the trial (terminal).
struct ThresholdRisk {
  std::int64_t threshold = 0;
  Probability interval;
  Probability terminal;
};

// The risk of falling to `percent` % of the starting total or less in some year 1 .. Y.
struct Decline {
  double percent = 0;
  std::int64_t trials = 0;
  Probability probability;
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
  // The window's mean and variance of the yearly growth, in percent, at full precision, as the
  // window computes them: with several trials, the years after a trial ended count 0 % growth.
  std::optional<double> growth_mean;
  std::optional<double> growth_variance;            // absent where the window shows "##"
  std::optional<QuasiExtinction> quasi_extinction;  // only with a threshold
  std::optional<StochasticGrowth> stochastic_r;     // absent without a year counted
  // sqrt(p (1 - p) / n) of the probability of extinction; absent without trials.
  std::optional<double> extinction_se;
  // The first year by whose end at least half the trials had died out; absent when fewer did.
  std::optional<std::int32_t> median_time_to_extinction;
  std::optional<TotalsAt> total_at_end;  // every trial's last total; absent without trials
  std::optional<ExpectedMinimum> expected_minimum;  // absent without trials
  // Years 0 .. years: every year up to kTotalsByYearLimit years, beyond every s-th and the last.
  std::vector<TotalsAt> total_by_year;
  std::vector<ThresholdRisk> risk_curve;  // one per threshold, ascending; none without
  std::optional<Decline> decline;         // only with a decline
};

// What made a run, so that a reader can check it and repeat it.
struct Provenance {
  TableTexts table;  // the table's 64 texts as the presses started from them (after --set)
  std::vector<std::string> sets;          // every --set, as written
  std::vector<std::string> command_line;  // every argument, the program's name first
  bool seed_drawn = false;                // the seed was drawn for the command, not given
};

// The categories of the IUCN Red List that criterion E (a quantitative analysis of the risk of
// extinction) can give, the most severe first.
enum class RedListCategory { kCriticallyEndangered, kEndangered, kVulnerable, kNotThreatened };

// One of criterion E's three horizons: the category it decides and when.
struct RedListHorizon {
  RedListCategory category = RedListCategory::kNotThreatened;
  double threshold = 0;  // the probability of extinction that gives the category: at least this
  double years = 0;      // the horizon, from the generation length, at most 100
  // The years of the run it is read at: `years` rounded up, so that the year under way at the
  // horizon counts (the precautionary reading).
  std::int32_t whole_years = 0;
  Probability extinction;  // of having died out within whole_years
};

// Criterion E applied to one press: the probability of extinction at each horizon and the
// category it gives, from the estimates and from either bound of their 95 % intervals.
struct RedListAssessment {
  double generation_length = 0;          // in years
  bool generation_length_given = false;  // by the user, rather than from the table's analysis
  std::int32_t press = 0;                // the press assessed, from 1
  std::int64_t trials = 0;               // its trials that ended
  std::vector<RedListHorizon> horizons;  // critically endangered, endangered, vulnerable
  RedListCategory category = RedListCategory::kNotThreatened;
  RedListCategory category_at_ci95_low = RedListCategory::kNotThreatened;
  RedListCategory category_at_ci95_high = RedListCategory::kNotThreatened;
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
  std::optional<LeslieAnalysis> analysis;     // the table's analysis, when asked for
  std::optional<Provenance> provenance;       // lumaq-batch's; absent for a run of the window
  std::optional<RedListAssessment> red_list;  // criterion E, when asked for
  // The good and bad years, catastrophes and ceiling the presses ran with, when any.
  std::optional<Environment> environment;
  // With --analyze and varied or catastrophic years: their stochastic growth rate.
  std::optional<EnvironmentGrowth> stochastic_growth;
};

}  // namespace lumaq
