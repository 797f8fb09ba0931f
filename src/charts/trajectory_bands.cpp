// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/trajectory_bands.h"

#include <algorithm>
#include <cmath>

namespace lumaq {

double SortedQuantile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  const double h = q * static_cast<double>(sorted.size() - 1);
  const auto lo = static_cast<std::size_t>(std::floor(h));
  const std::size_t hi = std::min(lo + 1, sorted.size() - 1);
  return sorted[lo] + (h - static_cast<double>(lo)) * (sorted[hi] - sorted[lo]);
}

TrajectoryBands BandsFromTotals(const std::vector<std::vector<std::int64_t>>& totals,
                                std::int64_t years, std::size_t samples) {
  TrajectoryBands bands;
  std::vector<const std::vector<std::int64_t>*> trials;
  for (const auto& t : totals)
    if (!t.empty()) trials.push_back(&t);
  if (trials.empty() || years < 0) return bands;

  std::vector<double> column(trials.size());
  for (std::int64_t year = 0; year <= years; ++year) {
    for (std::size_t i = 0; i < trials.size(); ++i) {
      const auto& t = *trials[i];
      const auto y = static_cast<std::size_t>(year);
      column[i] = static_cast<double>(y < t.size() ? t[y] : t.back());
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
