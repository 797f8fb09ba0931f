// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/trajectory_bands.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumaq {

double SortedQuantile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  const double h = q * static_cast<double>(sorted.size() - 1);
  const auto lo = static_cast<std::size_t>(std::floor(h));
  const std::size_t hi = std::min(lo + 1, sorted.size() - 1);
  const double fraction = h - static_cast<double>(lo);
  // Between a finite value and +infinity the quantile is infinite, unless it sits exactly on
  // the finite one (inf * 0 would be NaN).
  if (fraction == 0 || sorted[hi] == sorted[lo]) return sorted[lo];
  return sorted[lo] + fraction * (sorted[hi] - sorted[lo]);
}

TrajectoryBands BandsFromTotals(const std::vector<std::vector<std::int64_t>>& totals,
                                std::int64_t years, std::size_t samples) {
  TrajectoryBands bands;
  std::vector<const std::vector<std::int64_t>*> trials;
  std::int64_t last_run = 0;  // the last year any trial ran
  for (const auto& t : totals)
    if (!t.empty()) {
      trials.push_back(&t);
      last_run = std::max(last_run, static_cast<std::int64_t>(t.size()) - 1);
    }
  if (trials.empty() || years < 0) return bands;
  bands.trials = bands.trials_run = static_cast<std::int64_t>(trials.size());
  if (last_run < years) {
    bands.all_stopped_early = true;
    years = last_run;
  }

  // A total past the cap sorts above every total below it, whatever its size.
  const double above_cap = std::numeric_limits<double>::infinity();
  std::vector<double> column(trials.size());
  for (std::int64_t year = 0; year <= years; ++year) {
    for (std::size_t i = 0; i < trials.size(); ++i) {
      const auto& t = *trials[i];
      const auto y = static_cast<std::size_t>(year);
      const double total = static_cast<double>(y < t.size() ? t[y] : t.back());
      column[i] = total > bands.cap ? above_cap : total;
    }
    std::sort(column.begin(), column.end());
    bands.p5.push_back(SortedQuantile(column, 0.05));
    bands.p25.push_back(SortedQuantile(column, 0.25));
    bands.median.push_back(SortedQuantile(column, 0.5));
    bands.p75.push_back(SortedQuantile(column, 0.75));
    bands.p95.push_back(SortedQuantile(column, 0.95));
  }
  for (std::size_t i = 0; i < trials.size() && i < samples; ++i)
    bands.samples.emplace_back(trials[i]->begin(), trials[i]->end());
  return bands;
}

}  // namespace lumaq
