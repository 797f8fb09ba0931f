// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of one scenario of a sweep: what its table's analysis and its last press came
// to. The sweep's CSV, its table for a terminal, its chart and the report's table all show
// these rows (sweep_columns.h says which figure goes where).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "study/leslie_analysis.h"
#include "study/run_summary.h"

namespace lumaq {

// The run's figures are absent when no press ran; the growth's also where the window shows
// "##", the added mortality where the table does not grow.
struct SweepRow {
  std::vector<std::string> values;  // the swept parameters' texts
  double lambda = 0;
  std::optional<double> stopping_added_mortality;
  std::optional<std::int64_t> extinctions;
  std::optional<Probability> extinction_probability;
  std::optional<double> growth_mean;
  std::optional<double> growth_variance;
  std::optional<double> final_total_median;
  std::optional<Probability> quasi_extinction;  // with a threshold
  std::optional<double> stochastic_r;           // the mean of StochasticGrowth
};

// The row of a scenario from its analysis and the summary of its run (its last press).
SweepRow SweepRowOf(std::vector<std::string> values, const LeslieAnalysis& analysis,
                    const RunSummary& summary);

}  // namespace lumaq
