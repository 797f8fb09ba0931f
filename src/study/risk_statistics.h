// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Risk statistics over the trials of a press: the Wilson score interval of a probability, the
// cumulative risk curves, percentiles, and the summary of a recorded press.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "study/run_recorder.h"
#include "study/run_summary.h"

namespace lumaq {

// z of the 95 % two-sided normal interval.
inline constexpr double kWilsonZ95 = 1.959964;

// Curves of more years list every year up to this many; beyond, only the years where the curve
// rises and the last year, so that a run of a billion years does not give a billion entries.
inline constexpr std::int32_t kCurveYearsLimit = 100'000;

// k successes of n trials (0 <= k <= n, n > 0): estimate k / n and the Wilson score interval
// (p + z^2/2n -+ z sqrt(p(1-p)/n + z^2/4n^2)) / (1 + z^2/n), clamped to 0 .. 1, exactly 0 or 1
// at k = 0 or k = n.
Probability WilsonInterval(std::int64_t k, std::int64_t n, double z = kWilsonZ95);

// The `percent`-th percentile (0 to 100) of the values counted in `counts` (value -> how many
// times), which must hold at least one: with the n values sorted as x[0] .. x[n-1] and
// h = (n - 1) percent / 100, x[floor h] + (h - floor h) (x[floor h + 1] - x[floor h]). This is
// the linear interpolation of Hyndman and Fan's type 7, the default of R's quantile() and
// NumPy's percentile(). h is formed exactly, so the 95th percentile of 0 .. 10 is 9.5, not a
// neighbour of it.
double Percentile(const std::map<std::int64_t, std::int64_t>& counts, int percent);

// The cumulative curve for years 1 .. years of `n` trials, `events` giving year -> trials whose
// event (extinction, falling below the threshold) happened in that year.
std::vector<YearProbability> CumulativeCurve(const std::map<std::int32_t, std::int64_t>& events,
                                             std::int64_t n, std::int32_t years);

// The mean and sample standard deviation of n values of this sum and sum of squares.
MeanSd MeanSdOf(std::int64_t n, long double sum, long double sum_squares);

// Everything of the summary for one recorded press (press: its number from 1); `thresholds`
// give the risk curve.
PressSummary SummarizePress(const PressRecord& record, std::int32_t press,
                            std::optional<std::int64_t> threshold,
                            const std::vector<std::int64_t>& thresholds = {});

}  // namespace lumaq
