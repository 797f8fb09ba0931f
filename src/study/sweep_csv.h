// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sweep as a table for spreadsheets and R: one header line, then one row per scenario in
// scenario order. "." is the decimal point whatever the locale; numbers are the shortest texts
// that read back exactly; a value that is not defined (a variance the window shows as "##", no
// added mortality that stops a population that does not grow) is an empty field.
//
// Columns: one per swept parameter, named as written ("added:0-14") and holding the value's
// text, then lambda, stopping_added_mortality, extinctions, extinction_probability, ci95_low,
// ci95_high, growth_mean, growth_variance, final_total_median, with a threshold
// quasi_extinction_probability, and stochastic_r (the mean yearly ln(N(t) / N(t - 1)) of
// StochasticGrowth). The results are those of the last press of each scenario.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "study/leslie_analysis.h"
#include "study/run_summary.h"

namespace lumaq {

// The fields of one row.
struct SweepRow {
  std::vector<std::string> values;  // the swept parameters' texts
  double lambda = 0;
  std::optional<double> stopping_added_mortality;
  std::optional<std::int64_t> extinctions;  // none when no press ran
  std::optional<Probability> extinction_probability;
  std::optional<double> growth_mean;
  std::optional<double> growth_variance;
  std::optional<double> final_total_median;
  std::optional<Probability> quasi_extinction;
  std::optional<double> stochastic_r;
};

// The row of a scenario from its analysis and the summary of its run (its last press).
SweepRow SweepRowOf(std::vector<std::string> values, const LeslieAnalysis& analysis,
                    const RunSummary& summary);

// The whole file: header and rows, each line ended by "\n".
std::string SweepCsv(const std::vector<std::string>& names, bool threshold,
                     const std::vector<SweepRow>& rows);

}  // namespace lumaq
