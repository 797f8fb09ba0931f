// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The per-year bands of the trajectory chart, from the totals of every trial.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "charts/chart_data.h"

namespace lumaq {

// The 5th, 25th, 50th, 75th and 95th percentiles (linear between order statistics, as R's
// default) of the totals of every trial at each year 0..years, and the first `samples` trials
// as single trajectories. A trial that stopped early counts, for the later years, as what it
// stopped at: 0 after an extinction; after passing the cap, above any total below the cap, so
// a quantile among such trials is +infinity. When every trial stopped before `years`, the bands
// end at the last year a trial ran. Trials with no total at all are ignored; with none left the
// bands are empty.
TrajectoryBands BandsFromTotals(const std::vector<std::vector<std::int64_t>>& totals,
                                std::int64_t years, std::size_t samples = 5);

// The q-quantile (0 <= q <= 1) of sorted values, linear between order statistics; 0 when empty.
double SortedQuantile(const std::vector<double>& sorted, double q);

}  // namespace lumaq
