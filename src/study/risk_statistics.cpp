// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/risk_statistics.h"

#include <algorithm>
#include <cmath>

namespace lumaq {

namespace {

// The value at 0-based rank `rank` among the counted values, sorted.
template <typename Value>
Value AtRank(const std::map<Value, std::int64_t>& counts, std::int64_t rank) {
  std::int64_t seen = 0;
  for (const auto& [value, count] : counts) {
    seen += count;
    if (rank < seen) return value;
  }
  return counts.rbegin()->first;
}

template <typename Value>
double PercentileOf(const std::map<Value, std::int64_t>& counts, int percent) {
  std::int64_t n = 0;
  for (const auto& entry : counts) n += entry.second;
  // h = (n - 1) percent / 100 as a whole part and an exact fraction of 100.
  const std::int64_t scaled = (n - 1) * percent;
  const std::int64_t below = scaled / 100;
  const long double fraction = static_cast<long double>(scaled % 100) / 100;
  const long double low = AtRank(counts, below);
  if (fraction == 0 || below + 1 >= n) return static_cast<double>(low);
  const long double high = AtRank(counts, below + 1);
  return static_cast<double>(low + fraction * (high - low));
}

template <typename Value>
long double SumOf(const std::map<Value, std::int64_t>& counts) {
  long double sum = 0;
  for (const auto& [value, count] : counts)
    sum += static_cast<long double>(value) * static_cast<long double>(count);
  return sum;
}

}  // namespace

Probability WilsonInterval(std::int64_t k, std::int64_t n, double z) {
  const double trials = static_cast<double>(n);
  const double p = static_cast<double>(k) / trials;
  const double z2 = z * z;
  const double denominator = 1 + z2 / trials;
  const double centre = (p + z2 / (2 * trials)) / denominator;
  const double half =
      z * std::sqrt(p * (1 - p) / trials + z2 / (4 * trials * trials)) / denominator;
  Probability out;
  out.estimate = p;
  out.ci95_low = k == 0 ? 0.0 : std::clamp(centre - half, 0.0, p);
  out.ci95_high = k == n ? 1.0 : std::clamp(centre + half, p, 1.0);
  return out;
}

double Percentile(const std::map<std::int64_t, std::int64_t>& counts, int percent) {
  return PercentileOf(counts, percent);
}

std::vector<YearProbability> CumulativeCurve(const std::map<std::int32_t, std::int64_t>& events,
                                             std::int64_t n, std::int32_t years) {
  std::vector<YearProbability> curve;
  if (n <= 0) return curve;
  std::int64_t so_far = 0;
  if (years <= kCurveYearsLimit) {
    auto next = events.begin();
    for (std::int32_t year = 1; year <= years; ++year) {
      for (; next != events.end() && next->first <= year; ++next) so_far += next->second;
      curve.push_back({year, WilsonInterval(so_far, n)});
    }
    return curve;
  }
  for (const auto& [year, count] : events) {
    if (year > years) break;
    so_far += count;
    curve.push_back({year, WilsonInterval(so_far, n)});
  }
  if (curve.empty() || curve.back().year != years)
    curve.push_back({years, WilsonInterval(so_far, n)});
  return curve;
}

PressSummary SummarizePress(const PressRecord& record, std::int32_t press,
                            std::optional<std::int64_t> threshold) {
  PressSummary out;
  out.press = press;
  out.seed = record.seed;
  out.trials = record.trials;
  out.years = record.years;
  out.extinctions = record.extinctions;
  out.passed_cap = record.passed_cap;
  out.growth_mean = record.growth_mean;
  out.growth_variance = record.growth_variance;
  const std::int64_t n = record.trials_ended;
  if (n > 0) {
    out.extinction_probability = WilsonInterval(record.extinctions, n);
    out.extinct_by_year = CumulativeCurve(record.extinct_in_year, n, record.years);
    FinalTotal final_total;
    final_total.mean = static_cast<double>(SumOf(record.final_totals) / n);
    final_total.p5 = PercentileOf(record.final_totals, 5);
    final_total.p25 = PercentileOf(record.final_totals, 25);
    final_total.median = PercentileOf(record.final_totals, 50);
    final_total.p75 = PercentileOf(record.final_totals, 75);
    final_total.p95 = PercentileOf(record.final_totals, 95);
    out.final_total = final_total;
  }
  if (record.extinctions > 0) {
    const auto& years = record.extinct_in_year;
    out.years_to_extinction =
        YearsToExtinction{static_cast<double>(SumOf(years) / record.extinctions),
                          years.begin()->first, PercentileOf(years, 50), years.rbegin()->first};
  }
  if (threshold) {
    QuasiExtinction quasi;
    quasi.threshold = *threshold;
    for (const auto& entry : record.first_below_in_year) quasi.trials_below += entry.second;
    if (n > 0) {
      quasi.probability = WilsonInterval(quasi.trials_below, n);
      quasi.by_year = CumulativeCurve(record.first_below_in_year, n, record.years);
    }
    out.quasi_extinction = std::move(quasi);
  }
  return out;
}

}  // namespace lumaq
