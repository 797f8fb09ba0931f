// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/environment_growth.h"

#include <array>
#include <cmath>
#include <vector>

#include "study/environment_years.h"
#include "study/json_keys.h"
#include "study/json_text.h"
#include "study/leslie_analysis.h"
#include "study/plain_number.h"

namespace lumaq {

namespace {

// With classes 0 to 14 rated, Entries holds 30 values: 15 first-row entries, then 15 survivals.
constexpr int kRated = kAgeClasses - 1;  // classes 0 to 14 survive and give birth

// A year's matrix by its entries that can be other than 0: row 0's survival x birth for
// classes 0 to 14, then the survivals below the diagonal.
using Entries = std::array<double, 2 * kRated>;

// Class a's first-row entry is its birth weighted by its survival, and its survival goes just
// below the diagonal; the last class gets no entry.
Entries EntriesOf(const LifeRates& rates) {
  Entries e{};
  for (int a = 0; a < kRated; ++a) {
    e[a] = rates.survival[a] * rates.birth[a];
    e[kRated + a] = rates.survival[a];
  }
  return e;
}

// Write-only keys for the summary; nothing here reads an EnvironmentGrowth back.
constexpr JsonKey<EnvironmentGrowth> kEnvironmentGrowthKeys[] = {
    {.name = "log_lambda_s",
     .write = [](const EnvironmentGrowth& g) { return JsonReal(g.log_lambda_s); }},
    {.name = "standard_error",
     .write = [](const EnvironmentGrowth& g) { return JsonReal(g.standard_error); }},
    {.name = "small_noise",
     .write = [](const EnvironmentGrowth& g) { return JsonReal(g.small_noise); }},
    {.name = "mean_matrix_lambda",
     .write = [](const EnvironmentGrowth& g) { return PlainNumber(g.mean_matrix_lambda); }},
    {.name = "years", .write = [](const EnvironmentGrowth& g) { return JsonWhole(g.years); }},
    {.name = "batches", .write = [](const EnvironmentGrowth& g) { return JsonWhole(g.batches); }},
    {.name = "seed", .write = [](const EnvironmentGrowth& g) { return JsonWhole(g.seed); }},
    {.name = "years_rule",
     .write =
         [](const EnvironmentGrowth& g) {
           return JsonString("years 1 to " + std::to_string(g.years) +
                             " of trial 1 of a press seeded seed; the ceiling left out");
         }},
};

}  // namespace

// The copy of the model state takes the seed; then the hook's PressStarted, each year's BeforeYear
// and a final PressEnded are called on it in that order, as trial 1 of a press. The model state
// passed in is not changed.
EnvironmentGrowth EstimateEnvironmentGrowth(const Environment& environment, const ModelState& m,
                                            std::uint32_t seed, std::int32_t years) {
  EnvironmentGrowth out;
  out.seed = seed;
  out.years = years;
  out.batches = kEnvironmentGrowthBatches;
  EnvironmentYears hook(environment);
  ModelState year_state = m;
  year_state.GeneratorSeed = seed;
  hook.PressStarted(year_state);

  // The population vector starts as the table's stable age distribution, so little of the
  // start is left in the estimate; without one, as equal shares.
  const LeslieAnalysis table = AnalyzeLifeRates(LifeRatesOf(m));
  ClassValues x{};
  if (table.classes)
    x = table.classes->stable_age_distribution;
  else
    x.fill(1.0 / kAgeClasses);

  // Every year's entries are kept for the mean matrix and for tau^2 below.
  std::vector<Entries> drawn(static_cast<std::size_t>(years));
  std::vector<double> batch_sum(out.batches, 0.0);
  // Whole-number division: were there 1000 years and 10 batches, per_batch would be 100, and years
  // 1 to 100 would add to batch 0.
  const std::int32_t per_batch = years / out.batches;
  bool dies = false;
  for (std::int32_t y = 1; y <= years; ++y) {
    hook.BeforeYear(1, y, year_state);
    const Entries e = EntriesOf(LifeRatesOf(year_state));
    drawn[y - 1] = e;
    ClassValues next{};
    // Projects the share vector one year: class 0 gets every first-row entry times its class's
    // share, class a + 1 gets the survivors of class a, and the last class contributes nothing.
    for (int a = 0; a < kRated; ++a) {
      next[0] += e[a] * x[a];
      next[a + 1] = e[kRated + a] * x[a];
    }
    double total = 0;
    for (double n : next) total += n;
    // A zero or NaN total means a drawn year leaves no female; log_lambda_s and standard_error
    // then stay as constructed.
    if (!(total > 0)) {
      dies = true;
      break;
    }
    // Renormalizing to shares keeps x from overflowing or vanishing over many years; the total
    // just used is that year's growth factor, whose log goes into its batch.
    for (int a = 0; a < kAgeClasses; ++a) x[a] = next[a] / total;
    batch_sum[(y - 1) / per_batch] += std::log(total);
  }
  hook.PressEnded(year_state);

  if (!dies) {
    double mean = 0;
    // log lambda_s is the mean of the batch means; its standard error is the sample standard
    // deviation of those means divided by sqrt(batches).
    for (double s : batch_sum) mean += s / per_batch;
    mean /= out.batches;
    double square = 0;
    for (double s : batch_sum) square += (s / per_batch - mean) * (s / per_batch - mean);
    out.log_lambda_s = mean;
    out.standard_error = std::sqrt(square / (out.batches - 1) / out.batches);
  }

  // The mean matrix, as rates: the mean survival, and the birth that gives the mean of
  // survival x birth.
  Entries mean{};
  for (const Entries& e : drawn)
    for (std::size_t i = 0; i < e.size(); ++i) mean[i] += e[i];
  for (double& v : mean) v /= years;
  LifeRates rates;
  for (int a = 0; a < kRated; ++a) {
    rates.survival[a] = mean[kRated + a];
    // Birth is mean(survival x birth) / mean(survival), so the mean matrix's first row equals the
    // mean of the drawn first rows; a mean survival of 0 gives birth 0.
    rates.birth[a] = mean[kRated + a] > 0 ? mean[a] / mean[kRated + a] : 0;
  }
  const LeslieAnalysis bar = AnalyzeLifeRates(rates);
  out.mean_matrix_lambda = bar.lambda;
  // The sensitivity of lambda to entry (i, j) is v_i w_j / <v, w>, from the mean matrix's
  // reproductive values and stable distribution.
  if (bar.lambda > 0 && bar.classes) {
    const ClassValues& w = bar.classes->stable_age_distribution;
    const ClassValues& v = bar.classes->reproductive_values;
    double vw = 0;
    for (int a = 0; a < kAgeClasses; ++a) vw += v[a] * w[a];
    Entries s{};
    for (int a = 0; a < kRated; ++a) {
      s[a] = v[0] * w[a] / vw;               // row 0, column a
      s[kRated + a] = v[a + 1] * w[a] / vw;  // row a + 1, column a
    }
    // tau^2: the variance over the years of the sensitivity-weighted sum of the entries.
    double centre = 0;
    for (std::size_t i = 0; i < s.size(); ++i) centre += s[i] * mean[i];
    double tau2 = 0;
    for (const Entries& e : drawn) {
      double d = -centre;
      for (std::size_t i = 0; i < s.size(); ++i) d += s[i] * e[i];
      tau2 += d * d;
    }
    tau2 /= years;
    // The small-noise approximation ln lambda - tau^2 / (2 lambda^2); it stays empty when the mean
    // matrix has no positive lambda or no per-class figures.
    out.small_noise = std::log(bar.lambda) - tau2 / (2 * bar.lambda * bar.lambda);
  }
  return out;
}

std::string EnvironmentGrowthText(const EnvironmentGrowth& g) {
  std::string out = "Stochastic growth rate of the good and bad years\n";
  const auto line = [&out](const std::string& label, const std::string& value) {
    // A label shorter than 40 bytes is padded to 40; a longer one gets a single space.
    out +=
        "  " + label + std::string(label.size() < 40 ? 40 - label.size() : 1, ' ') + value + "\n";
  };
  // The standard error is printed without its own check because the estimate sets it together with
  // log_lambda_s.
  if (g.log_lambda_s) {
    line("log lambda_s", ReadableNumber(*g.log_lambda_s) + " (standard error " +
                             ReadableNumber(*g.standard_error) + ", by " +
                             std::to_string(g.batches) + " batch means)");
    line("lambda_s", ReadableNumber(std::exp(*g.log_lambda_s)));
  } else {
    line("log lambda_s", "minus infinity: a drawn year leaves no female");
  }
  line("small-noise approximation (Tuljapurkar)",
       g.small_noise ? ReadableNumber(*g.small_noise) : std::string("none"));
  line("lambda of the mean matrix", ReadableNumber(g.mean_matrix_lambda));
  out += "  from the product of the matrices of " + std::to_string(g.years) +
         " years drawn as trial 1 of a press seeded " + std::to_string(g.seed) +
         " draws them; the ceiling is left out\n";
  return out;
}

std::string EnvironmentGrowthJson(const EnvironmentGrowth& growth) {
  return WriteJson(growth, kEnvironmentGrowthKeys);
}

}  // namespace lumaq
