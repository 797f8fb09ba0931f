// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The stochastic growth rate of --analyze against values worked out apart: for a table in
// which only the newborns live to give birth, a year's growth is survival x birth, so log
// lambda_s is E[log survival] + E[log birth], which for beta-distributed rates is a sum of
// digammas; with catastrophes alone it is the mean of two logs weighted by their frequency.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "model/extended.h"
#include "model/reset.h"
#include "random_seed.h"
#include "study/environment_growth.h"
#include "study/environment_settings.h"

namespace lumaq {
namespace {

// Digamma and trigamma by their recurrences up to x >= 10 and the asymptotic series there
// (Abramowitz and Stegun 6.3.18 and 6.4.12), good to about 1e-12 for x > 0.
double Digamma(double x) {
  double shift = 0;
  for (; x < 10; x += 1) shift -= 1 / x;
  const double f = 1 / (x * x);
  return shift + std::log(x) - 0.5 / x -
         f * (1.0 / 12 - f * (1.0 / 120 - f * (1.0 / 252 - f * (1.0 / 240 - f / 132))));
}
double Trigamma(double x) {
  double shift = 0;
  for (; x < 10; x += 1) shift += 1 / (x * x);
  const double f = 1 / (x * x);
  return shift + 1 / x + f / 2 +
         f / x * (1.0 / 6 - f * (1.0 / 30 - f * (1.0 / 42 - f * (1.0 / 30 - f * 5.0 / 66))));
}

// Newborns survive with `survival` % (natural mortality 100 - survival) and then give birth
// with `birth` %; every older class dies.
ModelState NewbornsOnly(double survival, double birth) {
  ModelState m;
  for (int a = 0; a < kAgeClasses; ++a) {
    m.NaturalMort[a] = a == 0 ? PercentFraction(100 - survival) : 1.0f;
    m.AddedMort[a] = 0.0f;
    m.DeathRisk[a] = DeathRiskOf(m.NaturalMort[a], m.AddedMort[a]);
  }
  m.BirthChance.fill(0);
  m.BirthChance[1] = BirthChanceOf(StoreSingle(birth));
  return m;
}

Environment Of(const std::vector<std::string>& vary, const std::vector<std::string>& types) {
  Environment e;
  for (const std::string& term : vary) e.vary.push_back(ParseVaryTerm(term));
  for (const std::string& type : types) e.catastrophes.push_back(ParseCatastropheTerm(type));
  return e;
}

// The beta distribution of mean m and SD s: E[log X] and Var[log X], or of log(1 - X).
struct LogMoments {
  double mean, variance;
};
LogMoments LogBeta(double m, double s, bool complement) {
  const double k = m * (1 - m) / (s * s) - 1;
  double a = m * k, b = (1 - m) * k;
  if (complement) std::swap(a, b);
  return {Digamma(a) - Digamma(a + b), Trigamma(a) - Trigamma(a + b)};
}

TEST(EnvironmentGrowth, VariedNewbornsGiveTheSumOfDigammas) {
  const std::uint32_t seed = RandomTestSeed();
  // Natural mortality 20 % with SD 6, birth 60 % with SD 10.
  const ModelState m = NewbornsOnly(80, 60);
  const EnvironmentGrowth g =
      EstimateEnvironmentGrowth(Of({"natural:0=6", "births:0=10"}, {}), m, seed);
  const LogMoments s = LogBeta(0.2, 0.06, true), b = LogBeta(0.6, 0.1, false);
  const double expected = s.mean + b.mean;
  const double se = std::sqrt((s.variance + b.variance) / kEnvironmentGrowthYears);
  ASSERT_TRUE(g.log_lambda_s);
  EXPECT_EQ(g.years, kEnvironmentGrowthYears);
  EXPECT_EQ(g.seed, seed);
  EXPECT_NEAR(*g.log_lambda_s, expected, 4 * se) << "expected " << expected;
  // The batch means see the same spread: their error is the worked one within its own
  // sampling error (50 batches: about 10 %).
  EXPECT_NEAR(*g.standard_error / se, 1, 0.4);
  // lambda_bar = E[s] E[b]; tau^2 = Var(s b) for independent s and b.
  const double lambda_bar = 0.8 * 0.6;
  const double var_sb = (0.06 * 0.06 + 0.64) * (0.1 * 0.1 + 0.36) - lambda_bar * lambda_bar;
  EXPECT_NEAR(g.mean_matrix_lambda, lambda_bar, 0.002);
  ASSERT_TRUE(g.small_noise);
  EXPECT_NEAR(*g.small_noise, std::log(lambda_bar) - var_sb / (2 * lambda_bar * lambda_bar), 0.005);
  // The same seed gives the same years.
  EXPECT_EQ(EstimateEnvironmentGrowth(Of({"natural:0=6", "births:0=10"}, {}), m, seed).log_lambda_s,
            g.log_lambda_s);
}

TEST(EnvironmentGrowth, CatastrophesWeighTheirYearsByTheirFrequency) {
  const std::uint32_t seed = RandomTestSeed();
  // 0.8 x 0.6 in a calm year; in one of ten, 0.4 x 0.3.
  const ModelState m = NewbornsOnly(80, 60);
  const EnvironmentGrowth g = EstimateEnvironmentGrowth(Of({}, {"10:0.5:0.5"}), m, seed);
  const double calm = std::log(0.48), hard = std::log(0.12);
  const double expected = 0.9 * calm + 0.1 * hard;
  const double se = std::sqrt(0.1 * 0.9 / kEnvironmentGrowthYears) * (calm - hard);
  ASSERT_TRUE(g.log_lambda_s);
  EXPECT_NEAR(*g.log_lambda_s, expected, 4 * se);
  // Tuljapurkar's approximation with the mean and variance of the year's growth.
  const double mean = 0.9 * 0.48 + 0.1 * 0.12;
  const double variance = 0.1 * 0.9 * (0.48 - 0.12) * (0.48 - 0.12);
  ASSERT_TRUE(g.small_noise);
  EXPECT_NEAR(*g.small_noise, std::log(mean) - variance / (2 * mean * mean), 0.01);
  // A catastrophe that kills all leaves no growth rate, only the approximation.
  const EnvironmentGrowth wiped = EstimateEnvironmentGrowth(Of({}, {"10:0:0.5"}), m, seed);
  EXPECT_FALSE(wiped.log_lambda_s);
  EXPECT_FALSE(wiped.standard_error);
}

}  // namespace
}  // namespace lumaq
