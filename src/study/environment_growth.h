// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The stochastic growth rate of the good and bad years, log lambda_s: the long-run mean of the
// yearly log growth of a population that lives through drawn years, without the chance of
// single deaths and births. It is estimated by multiplying the projection matrices of a long
// run of years drawn as a press draws them, with a standard error by batch means, and set
// beside Tuljapurkar's small-noise approximation
//   log lambda_s ~ log lambda_bar - tau^2 / (2 lambda_bar^2),
// where lambda_bar is the dominant eigenvalue of the mean of the years' matrices and tau^2 the
// variance of sum_ij S_ij a_ij over the years, S being the sensitivities of lambda_bar to the
// mean matrix's entries (the years are drawn independently, so no autocorrelation term).
//
// The years are those of trial 1 of a press seeded S (environment_years.h), years 1 to
// 50,000: with --seed S, the first press's years. A ceiling is left out: it depends on the
// numbers, which this rate does not.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/model_state.h"
#include "study/environment_settings.h"

namespace lumaq {

inline constexpr std::int32_t kEnvironmentGrowthYears = 50'000;
inline constexpr std::int32_t kEnvironmentGrowthBatches = 50;

struct EnvironmentGrowth {
  std::uint32_t seed = 0;  // of the press whose trial 1 gave the years
  std::int32_t years = 0;
  std::int32_t batches = 0;
  // The mean yearly log growth and its standard error (the SD of the batches' means over the
  // root of their number); none when some year leaves no female (log 0).
  std::optional<double> log_lambda_s, standard_error;
  double mean_matrix_lambda = 0;      // lambda_bar
  std::optional<double> small_noise;  // none when lambda_bar is 0
};

// The estimate for the rates of m (as the reset left them) under `environment`'s variation
// and catastrophes, with the years of trial 1 of a press seeded `seed`. `years` must be a
// multiple of kEnvironmentGrowthBatches. Throws EImpossibleVariation as a press would.
EnvironmentGrowth EstimateEnvironmentGrowth(const Environment& environment, const ModelState& m,
                                            std::uint32_t seed,
                                            std::int32_t years = kEnvironmentGrowthYears);

// For --analyze: a few lines after the table's analysis.
std::string EnvironmentGrowthText(const EnvironmentGrowth& growth);
// The summary's "stochastic_growth" object.
std::string EnvironmentGrowthJson(const EnvironmentGrowth& growth);

}  // namespace lumaq
