// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/series_thinning.h"

#include <algorithm>
#include <cmath>

namespace lumaq {

namespace {

// The run [begin, end) of run `r` of `runs` over `n` points, the longer runs first.
std::pair<std::size_t, std::size_t> Run(std::size_t r, std::size_t runs, std::size_t n) {
  // Splits n points into runs whose counts differ by at most one, the first n % runs of them one
  // longer, so the runs cover [0, n) in order with no gap or overlap; for n = 10 and runs = 3 they
  // are [0, 4), [4, 7) and [7, 10).
  const std::size_t base = n / runs, longer = n % runs;
  const std::size_t begin = r * base + std::min(r, longer);
  return {begin, begin + base + (r < longer ? 1 : 0)};
}

}  // namespace

PlotLine ThinLine(const std::vector<double>& xs, const std::vector<double>& ys,
                  std::size_t max_points) {
  const std::size_t n = std::min(xs.size(), ys.size());
  if (n <= max_points) return {{xs.begin(), xs.begin() + n}, {ys.begin(), ys.begin() + n}};
  // Each run keeps up to four points, so max_points 4,000 cuts 10,000 points into 1,000 runs of
  // 10.
  const std::size_t runs = std::max<std::size_t>(1, max_points / 4);
  PlotLine thin;
  thin.xs.reserve(4 * runs);
  thin.ys.reserve(4 * runs);
  for (std::size_t r = 0; r < runs; ++r) {
    const auto [begin, end] = Run(r, runs, n);
    // A comparison with NaN is false, so a NaN never displaces a number, while a NaN in the
    // current extreme is displaced by the next point.
    std::size_t lowest = begin, highest = begin;
    for (std::size_t i = begin; i < end; ++i) {
      // A value that is not a number never counts as an extreme.
      if (ys[i] < ys[lowest] || std::isnan(ys[lowest])) lowest = i;
      if (ys[i] > ys[highest] || std::isnan(ys[highest])) highest = i;
    }
    // Sorting restores x order; when the first or last point is also an extreme the index repeats
    // and the repeat is skipped, so a run gives two to four points.
    std::size_t kept[] = {begin, lowest, highest, end - 1};
    std::sort(std::begin(kept), std::end(kept));
    for (std::size_t k = 0; k < 4; ++k) {
      if (k > 0 && kept[k] == kept[k - 1]) continue;
      thin.xs.push_back(xs[kept[k]]);
      thin.ys.push_back(ys[kept[k]]);
    }
  }
  return thin;
}

PlotBand ThinBand(const std::vector<double>& xs, const std::vector<double>& low,
                  const std::vector<double>& high, std::size_t max_points) {
  const std::size_t n = std::min({xs.size(), low.size(), high.size()});
  if (n <= max_points)
    return {{xs.begin(), xs.begin() + n},
            {low.begin(), low.begin() + n},
            {high.begin(), high.begin() + n}};
  // Two points per run: 4,000 cuts 10,000 points into 2,000 runs of 5.
  const std::size_t runs = std::max<std::size_t>(1, max_points / 2);
  PlotBand thin;
  for (std::size_t r = 0; r < runs; ++r) {
    const auto [begin, end] = Run(r, runs, n);
    double lowest = low[begin], highest = high[begin];
    for (std::size_t i = begin; i < end; ++i) {
      lowest = std::fmin(lowest, low[i]);  // fmin and fmax pass over a value that is not a number
      highest = std::fmax(highest, high[i]);
    }
    for (const std::size_t i : {begin, end - 1}) {
      thin.xs.push_back(xs[i]);
      thin.low.push_back(lowest);
      thin.high.push_back(highest);
    }
  }
  return thin;
}

std::vector<double> ThinMarks(const std::vector<double>& xs, std::size_t max_marks) {
  // A max_marks of 0 keeps every mark; 10 marks cut to 3 keep those at indices 0, 4 and 7.
  if (xs.size() <= max_marks || max_marks == 0) return xs;
  std::vector<double> thin;
  thin.reserve(max_marks);
  for (std::size_t r = 0; r < max_marks; ++r)
    thin.push_back(xs[Run(r, max_marks, xs.size()).first]);
  return thin;
}

}  // namespace lumaq
