// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/sweep_row.h"

namespace lumaq {

// The analysis figures are always copied. The run's figures come from the last press only.
SweepRow SweepRowOf(std::vector<std::string> values, const LeslieAnalysis& analysis,
                    const RunSummary& summary) {
  SweepRow row;
  row.values = std::move(values);
  row.lambda = analysis.lambda;
  row.stopping_added_mortality = analysis.stopping_added_mortality;
  // With no press, every run figure stays absent.
  if (summary.presses.empty()) return row;
  const PressSummary& last = summary.presses.back();
  row.extinctions = last.extinctions;
  row.extinction_probability = last.extinction_probability;
  row.growth_mean = last.growth_mean;
  row.growth_variance = last.growth_variance;
  // Each optional part of the last press fills its figure only when that part is present.
  // Otherwise the row keeps the figure absent.
  if (last.final_total) row.final_total_median = last.final_total->median;
  if (last.quasi_extinction) row.quasi_extinction = last.quasi_extinction->probability;
  if (last.stochastic_r) row.stochastic_r = last.stochastic_r->mean;
  return row;
}

}  // namespace lumaq
