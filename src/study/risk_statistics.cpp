// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/risk_statistics.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace lumaq {

namespace {

// The value at 0-based rank `rank` among the counted values, sorted.
template <typename Value>
Value AtRank(const std::map<Value, std::int64_t>& counts, std::int64_t rank) {
  // The values are walked in ascending order, adding up counts until rank falls inside them: in
  // {3: 2, 5: 1}, rank 2 passes 3 (seen 2) and returns 5 (seen 3).
  std::int64_t seen = 0;
  for (const auto& [value, count] : counts) {
    seen += count;
    if (rank < seen) return value;
  }
  // A rank at or past the total count gives the largest value; counts must not be empty.
  return counts.rbegin()->first;
}

// counts must hold at least one value, otherwise n is 0 and the ranks point at nothing.
template <typename Value>
double PercentileOf(const std::map<Value, std::int64_t>& counts, int percent) {
  std::int64_t n = 0;
  for (const auto& entry : counts) n += entry.second;
  // h = (n - 1) percent / 100 as a whole part and an exact fraction of 100.
  const std::int64_t scaled = (n - 1) * percent;
  const std::int64_t below = scaled / 100;
  const long double fraction = static_cast<long double>(scaled % 100) / 100;
  const long double low = AtRank(counts, below);
  // A whole h, or the top rank (percent 100 gives below = n - 1), needs no neighbour.
  if (fraction == 0 || below + 1 >= n) return static_cast<double>(low);
  const long double high = AtRank(counts, below + 1);
  return static_cast<double>(low + fraction * (high - low));
}

// Each value is weighed by its count, in long double.
template <typename Value>
long double SumOf(const std::map<Value, std::int64_t>& counts) {
  long double sum = 0;
  for (const auto& [value, count] : counts)
    sum += static_cast<long double>(value) * static_cast<long double>(count);
  return sum;
}

}  // namespace

// n of zero or less leaves both mean and sd unset, and n of 1 sets only the mean.
MeanSd MeanSdOf(std::int64_t n, long double sum, long double sum_squares) {
  MeanSd out;
  out.trials = n;
  if (n <= 0) return out;
  const long double count = static_cast<long double>(n);
  out.mean = static_cast<double>(sum / count);
  if (n > 1)
    out.sd = static_cast<double>(
        std::sqrt(std::max(0.0L, (sum_squares - sum * sum / count) / (count - 1))));
  return out;
}

// n must be positive, otherwise p divides by zero. Example: k = 5, n = 10 give centre 0.5 and half
// about 0.263, so the interval is about 0.237 to 0.763.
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
  // Clamping to 0 .. p and p .. 1 keeps the estimate inside its own interval.
  out.ci95_low = k == 0 ? 0.0 : std::clamp(centre - half, 0.0, p);
  out.ci95_high = k == n ? 1.0 : std::clamp(centre + half, p, 1.0);
  return out;
}

double Percentile(const std::map<std::int64_t, std::int64_t>& counts, int percent) {
  return PercentileOf(counts, percent);
}

// No trials give an empty curve.
std::vector<YearProbability> CumulativeCurve(const std::map<std::int32_t, std::int64_t>& events,
                                             std::int64_t n, std::int32_t years) {
  std::vector<YearProbability> curve;
  if (n <= 0) return curve;
  std::int64_t so_far = 0;
  // Short runs get one entry per year, with a single iterator moving through events so the pass
  // stays linear: events {2: 1, 4: 2} over 4 years give counts 0, 1, 1, 3.
  if (years <= kCurveYearsLimit) {
    auto next = events.begin();
    for (std::int32_t year = 1; year <= years; ++year) {
      for (; next != events.end() && next->first <= year; ++next) so_far += next->second;
      curve.push_back({year, WilsonInterval(so_far, n)});
    }
    return curve;
  }
  // Long runs get an entry only in years with events, ignoring events past `years`, then a closing
  // entry at the last year unless one is already there.
  for (const auto& [year, count] : events) {
    if (year > years) break;
    so_far += count;
    curve.push_back({year, WilsonInterval(so_far, n)});
  }
  if (curve.empty() || curve.back().year != years)
    curve.push_back({years, WilsonInterval(so_far, n)});
  return curve;
}

namespace {

// The trials counted in `counts` whose value is below `limit`.
std::int64_t CountBelow(const std::map<std::int64_t, std::int64_t>& counts, std::int64_t limit) {
  // The map is sorted, so the loop stops at the first value not below limit.
  std::int64_t below = 0;
  for (auto at = counts.begin(); at != counts.end() && at->first < limit; ++at) below += at->second;
  return below;
}

// Sum and sum of squares of the counted values, those above `above` only.
std::pair<long double, long double> Sums(const std::map<std::int64_t, std::int64_t>& counts,
                                         std::int64_t above, std::int64_t& n) {
  // n is set to how many values passed: an `above` of -1 takes every total including 0, while an
  // `above` of 0 leaves out the trials that ended at 0.
  long double sum = 0, squares = 0;
  n = 0;
  for (const auto& [value, count] : counts) {
    if (value <= above) continue;
    const long double v = static_cast<long double>(value);
    const long double c = static_cast<long double>(count);
    sum += v * c;
    squares += v * v * c;
    n += count;
  }
  return {sum, squares};
}

// The figures the peers' tools report beside the risk of extinction.
void AddPeersFigures(const PressRecord& record, const std::vector<std::int64_t>& thresholds,
                     PressSummary& out) {
  const std::int64_t n = record.trials_ended;
  if (n <= 0) return;
  // The binomial standard error √(p (1 - p) / n) of the extinction estimate.
  const double p = static_cast<double>(record.extinctions) / static_cast<double>(n);
  out.extinction_se = std::sqrt(p * (1 - p) / static_cast<double>(n));
  std::int64_t extinct = 0;
  // The median time is the first year in which cumulative extinctions reach half the ended trials,
  // and it stays unset if fewer than half die out. Example: n = 10 with {3: 2, 7: 3} gives 2 then
  // 5, and 2 × 5 ≥ 10, so the median is year 7.
  for (const auto& [year, count] : record.extinct_in_year) {
    extinct += count;
    if (2 * extinct >= n) {
      out.median_time_to_extinction = year;
      break;
    }
  }
  // At the end: all trials' last totals, and those of the trials alive.
  TotalsAt end;
  end.year = record.years;
  std::int64_t counted = 0;
  auto [sum, squares] = Sums(record.final_totals, -1, counted);
  end.all = MeanSdOf(counted, sum, squares);
  std::tie(sum, squares) = Sums(record.final_totals, 0, counted);
  end.surviving = MeanSdOf(counted, sum, squares);
  out.total_at_end = end;
  // By year: the trials extinct by then count 0 in "all".
  auto extinct_at = record.extinct_in_year.begin();
  std::int64_t extinct_by = 0;
  for (const LivingTotals& living : record.living_by_year) {
    for (; extinct_at != record.extinct_in_year.end() && extinct_at->first <= living.year;
         ++extinct_at)
      extinct_by += extinct_at->second;
    TotalsAt at;
    at.year = living.year;
    // Trials extinct by this year add to n but nothing to the sums, which counts them as totals of
    // 0 in "all".
    at.all = MeanSdOf(living.trials + extinct_by, living.sum, living.sum_squares);
    at.surviving = MeanSdOf(living.trials, living.sum, living.sum_squares);
    out.total_by_year.push_back(at);
  }
  ExpectedMinimum minimum;
  std::tie(sum, squares) = Sums(record.minimum_totals, -1, counted);
  const MeanSd m = MeanSdOf(counted, sum, squares);
  // With no trials the mean falls back to 0.
  minimum.mean = m.mean.value_or(0);
  minimum.sd = m.sd;
  if (m.sd) {
    // The normal interval z · sd / √n is given only when there is an sd, which needs at least two
    // trials, and its low end is floored at 0.
    const double half = kWilsonZ95 * *m.sd / std::sqrt(static_cast<double>(counted));
    minimum.ci95_low = std::max(0.0, minimum.mean - half);
    minimum.ci95_high = minimum.mean + half;
  }
  out.expected_minimum = minimum;
  // For each threshold: the probability that the minimum after the start fell below it, and the
  // probability that the final total is below it.
  for (const std::int64_t threshold : thresholds)
    out.risk_curve.push_back(
        {threshold, WilsonInterval(CountBelow(record.minimum_totals_after_start, threshold), n),
         WilsonInterval(CountBelow(record.final_totals, threshold), n)});
  // The decline figure appears only when a decline percentage was set for the press.
  if (record.decline_percent)
    out.decline =
        Decline{*record.decline_percent, record.declined, WilsonInterval(record.declined, n)};
}

}  // namespace

PressSummary SummarizePress(const PressRecord& record, std::int32_t press,
                            std::optional<std::int64_t> threshold,
                            const std::vector<std::int64_t>& thresholds) {
  PressSummary out;
  out.press = press;
  out.seed = record.seed;
  out.trials = record.trials;
  out.years = record.years;
  out.extinctions = record.extinctions;
  out.passed_cap = record.passed_cap;
  out.growth_mean = record.growth_mean;
  out.growth_variance = record.growth_variance;
  // The log growth is pooled over every trial-year that had one. The sd needs at least two such
  // years, and se = sd / √years.
  if (record.log_growth_years > 0) {
    const long double years = static_cast<long double>(record.log_growth_years);
    StochasticGrowth r;
    r.years = record.log_growth_years;
    r.mean = static_cast<double>(record.log_growth_mean);
    if (record.log_growth_years > 1) {
      // log_growth_m2 holds the summed squared deviations, so dividing by years - 1 gives the
      // sample variance.
      const long double sd = std::sqrt(record.log_growth_m2 / (years - 1));
      r.sd = static_cast<double>(sd);
      r.se = static_cast<double>(sd / std::sqrt(years));
    }
    out.stochastic_r = r;
  }
  const std::int64_t n = record.trials_ended;
  // The Wilson intervals and percentiles need at least one ended trial.
  if (n > 0) {
    out.extinction_probability = WilsonInterval(record.extinctions, n);
    out.extinct_by_year = CumulativeCurve(record.extinct_in_year, n, record.years);
    FinalTotal final_total;
    // Extinct trials count in this mean with their final total.
    final_total.mean = static_cast<double>(SumOf(record.final_totals) / n);
    final_total.p5 = PercentileOf(record.final_totals, 5);
    final_total.p25 = PercentileOf(record.final_totals, 25);
    final_total.median = PercentileOf(record.final_totals, 50);
    final_total.p75 = PercentileOf(record.final_totals, 75);
    final_total.p95 = PercentileOf(record.final_totals, 95);
    out.final_total = final_total;
  }
  // The map is ordered, so begin and rbegin give the first and last year of extinction; the mean
  // and median cover the extinct trials only.
  if (record.extinctions > 0) {
    const auto& years = record.extinct_in_year;
    out.years_to_extinction =
        YearsToExtinction{static_cast<double>(SumOf(years) / record.extinctions),
                          years.begin()->first, PercentileOf(years, 50), years.rbegin()->first};
  }
  if (threshold) {
    QuasiExtinction quasi;
    quasi.threshold = *threshold;
    // Each trial enters first_below_in_year at most once, so this sum is the number of trials that
    // ever fell below the threshold.
    for (const auto& entry : record.first_below_in_year) quasi.trials_below += entry.second;
    if (n > 0) {
      quasi.probability = WilsonInterval(quasi.trials_below, n);
      quasi.by_year = CumulativeCurve(record.first_below_in_year, n, record.years);
    }
    out.quasi_extinction = std::move(quasi);
  }
  // Runs last; when no trial ended it returns at once and leaves its fields as they were.
  AddPeersFigures(record, thresholds, out);
  return out;
}

}  // namespace lumaq
