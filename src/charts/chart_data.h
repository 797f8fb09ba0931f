// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the charts draw, as plain numbers: filled from a run's summary by the caller, so a chart
// never computes a statistic of its own and can never disagree with the numbers printed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "study/sweep_row.h"

namespace lumaq {

// Where a run came from, for the titles: "table.lmq: 1000 trials x 50 years, seed 7".
struct RunCaption {
  std::string file;  // the table file's name as the user knows it (no folder needed)
  std::int64_t trials = 0;
  std::int64_t years = 0;
  std::string seed;  // the seed's text; empty when unknown
  // The good and bad years (EnvironmentCaption and the seed rule, parted by "; "), each part
  // on a line of its own; empty for a run without them, whose title is as it always was.
  std::string good_and_bad_years;
};

// The totals of females by year over the trials of one press. Every vector of the bands holds
// one value per year, year 0 (the start) first. A quantile that falls among trials that passed
// the cap is +infinity: such a trial stopped, so all that is known is that it is above the cap.
struct TrajectoryBands {
  std::vector<double> p5, p25, median, p75, p95;
  // A few single trials, each its totals from year 0 until the trial stopped.
  std::vector<std::vector<double>> samples;
  double cap = 1000000;         // the total above which a trial stops
  std::int64_t trials = 0;      // the trials the bands hold
  std::int64_t trials_run = 0;  // the trials of the press; more than `trials` when some were
                                // too many years to keep
  // Every trial had stopped (died out or passed the cap) by the last year of the bands, before
  // the years asked for.
  bool all_stopped_early = false;
};

// A probability by year with its 95 % interval. years[i] is the year of point i; when years is
// empty, point i is year i + 1. A curve may leave out years where it stays flat.
struct RiskCurve {
  std::vector<double> years;
  std::vector<double> estimate, low, high;
};

struct RiskSeries {
  RiskCurve extinction;
  std::optional<RiskCurve> quasi;         // with a threshold
  std::optional<std::int64_t> threshold;  // females; set with quasi
};

// A sweep of one parameter (a line chart) or of two (a heat map over the grid): the extinction
// probability of each scenario with its interval (none drawn as 0) and its table's λ.
struct SweepSeries {
  std::vector<std::string> parameters;  // their terms, e.g. "added:0-14"
  std::vector<SweepRow> rows;           // in scenario order; the first parameter varies slowest
};

// The evaluations of a --tolerable search, sorted by value: the estimated risk of each with its
// 95 % interval, the risk allowed and the value found.
struct TolerableSeries {
  std::string parameter;        // its term, e.g. "added:0-14"
  std::string risk;             // what the risk is of: "extinction within 50 years"
  double max_risk = 0;          // a fraction
  std::optional<double> value;  // the value found, when the risk crosses max_risk
  std::vector<double> values, estimate, low, high;
};

}  // namespace lumaq
