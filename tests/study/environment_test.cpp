// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The good and bad years: their generator against its authors' vectors, the beta and normal
// distributions against values worked out apart, and the years drawn against the asked mean,
// SD, correlation and frequency of catastrophes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

#include "model/extended.h"
#include "model/number_text.h"
#include "model/reset.h"
#include "random_seed.h"
#include "study/beta_distribution.h"
#include "study/environment_generator.h"
#include "study/environment_settings.h"
#include "study/environment_years.h"
#include "study/normal_distribution.h"
#include "study/years_csv.h"

namespace lumaq {
namespace {

// Each Next call advances the generator, so the expected values are checked in order; one wrong
// step of the mixing would shift every later value as well.
TEST(EnvironmentGenerator, SplitMix64GivesItsPublishedSequence) {
  // The first outputs from 1234567 (the sequence published with the algorithm's test task).
  SplitMix64 g(1234567);
  for (const std::uint64_t expected : std::initializer_list<std::uint64_t>{
           6457827717110365317u, 3203168211198807973u, 9817491932198370423u, 4593380528125082431u,
           16408922859458223821u})
    EXPECT_EQ(g.Next(), expected);
}

// The state is given whole rather than seeded, so the ten values check the output scrambler and
// the state update directly.
TEST(EnvironmentGenerator, Xoshiro256StarStarGivesItsPublishedSequence) {
  // From the state {1, 2, 3, 4}, as the reference implementation's test vectors give them.
  Xoshiro256StarStar g({1, 2, 3, 4});
  for (const std::uint64_t expected : std::initializer_list<std::uint64_t>{
           11520u, 0u, 1509978240u, 1215971899390074240u, 1216172134540287360u, 607988272756665600u,
           16172922978634559625u, 8476171486693032832u, 10595114339597558777u,
           2904607092377533576u})
    EXPECT_EQ(g.Next(), expected);
}

// Each pass takes one open-unit deviate and one NextBelow from the same generator, so the check
// also covers the two kinds of draw being interleaved.
TEST(EnvironmentGenerator, UnitDeviatesStayInsideAndBelowIsUniform) {
  const std::uint32_t seed = RandomTestSeed();
  SplitMix64 seeder(seed);
  Xoshiro256StarStar g = Xoshiro256StarStar::FromSplitMix(seeder);
  // One bucket per value NextBelow(7) may return, 0 to 6.
  std::array<int, 7> counts{};
  constexpr int kDraws = 70000;
  for (int i = 0; i < kDraws; ++i) {
    const double u = g.NextOpenUnit();
    ASSERT_GT(u, 0.0);
    ASSERT_LT(u, 1.0);
    const std::uint64_t k = g.NextBelow(7);
    // This must come before the increment: an out-of-range k would otherwise write outside counts.
    ASSERT_LT(k, 7u);
    ++counts[k];
  }
  // Each count is binomial(70000, 1/7): mean 10000, SD 92.6; five SD either way.
  for (const int count : counts) EXPECT_NEAR(count, 10000, 463);
}

// {alpha, beta, x, I_x(alpha, beta)} from tests/study/beta_reference.py.
struct BetaCase {
  // The inputs are long double because BetaCdf takes its x and shape in long double; only the
  // result is compared as a double.
  long double alpha, beta, x;
  double expected;
};
constexpr BetaCase kBetaCases[] = {
    {2.5L, 7.3L, 0.2L, 0.38781468483560516},    {8.4L, 131.6L, 0.05L, 0.33724274765427908},
    {8.4L, 131.6L, 0.09L, 0.92106135170469694}, {0.3L, 12.0L, 0.001L, 0.29228944293752535},
    {50.5L, 50.5L, 0.45L, 0.15744238072541342}, {131.6L, 8.4L, 0.97L, 0.95772207913172325},
    {1.7L, 0.6L, 0.9L, 0.64859639725787677},    {3.0L, 400.0L, 0.004L, 0.21850693492576434},
};

TEST(BetaDistribution, AgreesWithTheSeriesOfItsReferenceScript) {
  for (const BetaCase& c : kBetaCases) {
    SCOPED_TRACE(::testing::Message() << c.alpha << ", " << c.beta << ", " << c.x);
    // Every expected value is a probability no greater than 1, so max(1, expected) is 1 and the
    // tolerance is an absolute 1e-13.
    EXPECT_NEAR(static_cast<double>(BetaCdf(c.x, {c.alpha, c.beta})), c.expected,
                1e-13 * std::max(1.0, c.expected));
  }
}

TEST(BetaDistribution, AgreesWithClosedForms) {
  for (const long double x : {0.001L, 0.1L, 0.37L, 0.5L, 0.9L, 0.999L}) {
    SCOPED_TRACE(static_cast<double>(x));
    // alpha = beta = 1/2: the arcsine law, 2/pi asin(sqrt(x)).
    EXPECT_NEAR(static_cast<double>(BetaCdf(x, {0.5L, 0.5L})),
                2 / std::numbers::pi * std::asin(std::sqrt(static_cast<double>(x))), 1e-14);
    // alpha = 1: 1 - (1 - x)^beta; beta = 1: x^alpha.
    EXPECT_NEAR(static_cast<double>(BetaCdf(x, {1, 3.5L})),
                1 - std::pow(1 - static_cast<double>(x), 3.5), 1e-14);
    EXPECT_NEAR(static_cast<double>(BetaCdf(x, {2.25L, 1})), std::pow(static_cast<double>(x), 2.25),
                1e-14);
    // Whole alpha and beta: the binomial tail P(Binomial(alpha + beta - 1, x) >= alpha).
    const int a = 4, b = 9, n = a + b - 1;
    double tail = 0;
    for (int j = a; j <= n; ++j)
      tail += std::exp(std::lgamma(n + 1.0) - std::lgamma(j + 1.0) - std::lgamma(n - j + 1.0)) *
              std::pow(static_cast<double>(x), j) * std::pow(1 - static_cast<double>(x), n - j);
    EXPECT_NEAR(static_cast<double>(BetaCdf(x, {a, b})), tail, 1e-13);
  }
  // Exact equality: the endpoints must come out as exactly 0 and 1, not merely near them.
  EXPECT_EQ(BetaCdf(0, {2, 3}), 0);
  EXPECT_EQ(BetaCdf(1, {2, 3}), 1);
}

TEST(BetaDistribution, ShapeFromMeanAndSd) {
  // mean 0.2, SD 0.1: c = 0.16 / 0.01 - 1 = 15, alpha 3, beta 12.
  const auto shape = BetaShapeOf(0.2L, 0.1L);
  ASSERT_TRUE(shape);
  EXPECT_NEAR(static_cast<double>(shape->alpha), 3, 1e-15);
  EXPECT_NEAR(static_cast<double>(shape->beta), 12, 1e-14);
  EXPECT_FALSE(BetaShapeOf(0.2L, 0.4L));  // sqrt(0.16) = 0.4 is the limit, never reached
  // A mean of 0 gives m(1 - m) = 0, so c = -1 and no positive shape exists; a mean of 1 fails the
  // same way.
  EXPECT_FALSE(BetaShapeOf(0, 0.01L));    // no spread around 0
  EXPECT_FALSE(BetaShapeOf(1, 0.01L));
  // 0.16 / 0.3999^2 - 1 is about 0.0005, a tiny but positive c, so alpha is about 0.0001 and beta
  // about 0.0004.
  EXPECT_TRUE(BetaShapeOf(0.2L, 0.3999L));
}

TEST(NormalDistribution, QuantileOfKnownProbabilities) {
  // Quantiles as tabulated (R's qnorm).
  EXPECT_EQ(NormalQuantile(0.5L), 0);
  EXPECT_NEAR(static_cast<double>(NormalQuantile(0.975L)), 1.959963984540054, 1e-15);
  EXPECT_NEAR(static_cast<double>(NormalQuantile(0.025L)), -1.959963984540054, 1e-15);
  EXPECT_NEAR(static_cast<double>(NormalQuantile(1e-10L)), -6.361340902404056, 1e-13);
  EXPECT_NEAR(static_cast<double>(NormalQuantile(0.999L)), 3.090232306167813, 1e-14);
  EXPECT_NEAR(static_cast<double>(NormalCdf(1)), 0.8413447460685429, 1e-16);
  // Dividing by p makes this a relative test, so at p = 1e-300 the quantile and CDF must still
  // agree to 1e-15 of p, deep in the tail.
  for (const long double p : {1e-300L, 1e-5L, 0.02L, 0.3L, 0.7L, 0.98L, 1 - 1e-12L})
    EXPECT_NEAR(static_cast<double>(NormalCdf(NormalQuantile(p)) / p), 1, 1e-15)
        << static_cast<double>(p);
}

// A model state whose rates are those the reset forms from the percentages given.
ModelState StateWithRates(double natural, double added, double births) {
  ModelState m;
  for (int a = 0; a < kAgeClasses; ++a) {
    // The last class is given certain death from both causes; the catastrophe test relies on its
    // risk staying at 1000 per mille.
    m.NaturalMort[a] = a == kAgeClasses - 1 ? 1.0f : PercentFraction(natural);
    m.AddedMort[a] = a == kAgeClasses - 1 ? 1.0f : PercentFraction(added);
    m.DeathRisk[a] = DeathRiskOf(m.NaturalMort[a], m.AddedMort[a]);
  }
  // Births start at class 1; class 0's chance is left as the ModelState was constructed.
  for (int k = 1; k < kAgeClasses; ++k) m.BirthChance[k] = BirthChanceOf(StoreSingle(births));
  return m;
}

Environment Varied(const std::vector<std::string>& terms, long double correlation = 0,
                   const std::vector<std::string>& catastrophes = {}) {
  Environment e;
  for (const std::string& term : terms) e.vary.push_back(ParseVaryTerm(term));
  e.correlation = correlation;
  for (const std::string& type : catastrophes) e.catastrophes.push_back(ParseCatastropheTerm(type));
  return e;
}

// Every year of `trials` trials of `years` years drawn by the hook from `m`.
std::vector<EnvironmentYear> DrawYears(const Environment& e, ModelState m, std::int32_t trials,
                                       std::int32_t years) {
  // m is taken by value, so the rates the hook changes each year never reach the caller's state.
  std::vector<EnvironmentYear> drawn;
  EnvironmentYears hook(e, [&](const EnvironmentYear& y) { drawn.push_back(y); });
  hook.PressStarted(m);
  for (std::int32_t t = 1; t <= trials; ++t)
    for (std::int32_t y = 1; y <= years; ++y) hook.BeforeYear(t, y, m);
  return drawn;
}

double Mean(const std::vector<double>& v) {
  return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}
double Sd(const std::vector<double>& v) {
  const double mean = Mean(v);
  double sum = 0;
  for (const double x : v) sum += (x - mean) * (x - mean);
  // Divides by n - 1, the sample SD, so at least two values are needed.
  return std::sqrt(sum / static_cast<double>(v.size() - 1));
}
std::vector<double> Ranks(const std::vector<double>& v) {
  std::vector<std::size_t> order(v.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) { return v[i] < v[j]; });
  std::vector<double> ranks(v.size());
  // Ties (the percentages are to 0.1) get their mean rank.
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i;
    while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
    for (std::size_t k = i; k <= j; ++k) ranks[order[k]] = (static_cast<double>(i + j)) / 2;
    i = j + 1;
  }
  return ranks;
}
// Pearson's correlation; applied to the output of Ranks it gives Spearman's rank correlation.
double Correlation(const std::vector<double>& x, const std::vector<double>& y) {
  const double mx = Mean(x), my = Mean(y);
  double sxy = 0, sxx = 0, syy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  return sxy / std::sqrt(sxx * syy);
}

struct VaryCase {
  double natural, births;        // the table's percentages
  double natural_sd, births_sd;  // percentage points
  double correlation;
};

TEST(EnvironmentYears, DrawnPercentagesHaveTheAskedMeanSdAndCorrelation) {
  const std::uint32_t seed = RandomTestSeed();
  constexpr VaryCase kCases[] = {
      {10, 25, 3, 5, 0}, {6, 30, 2, 10, -0.6}, {50, 2, 20, 1, 0.9}, {80, 60, 15, 30, -1}};
  for (const VaryCase& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.natural << " % SD " << c.natural_sd << ", " << c.births
                                      << " % SD " << c.births_sd << ", R " << c.correlation);
    ModelState m = StateWithRates(c.natural, 0, c.births);
    m.GeneratorSeed = seed;
    const Environment e = Varied({"natural:4=" + FormatGeneral3(static_cast<float>(c.natural_sd)),
                                  "births:7=" + FormatGeneral3(static_cast<float>(c.births_sd))},
                                 c.correlation);
    // 400 trials of 100 years each give n = 40000 and sqrt n = 200; for the first case the mean's
    // tolerance is 4 * 3 / 200 + 0.05 = 0.11.
    const std::vector<EnvironmentYear> years = DrawYears(e, m, 400, 100);
    std::vector<double> natural, births;
    for (const EnvironmentYear& y : years) {
      // Per mille is turned into percent; the test reads per_mille[0] as the natural cell and
      // per_mille[1] as the births cell, the order of the two terms.
      natural.push_back(y.per_mille[0] / 10.0);
      births.push_back(y.per_mille[1] / 10.0);
    }
    const double n = static_cast<double>(years.size());
    // The mean within four standard errors; the SD within four of its standard errors (for a
    // beta distribution at most sd * sqrt((kurtosis - 1) / 4n), bounded here by sd * 3 / sqrt n),
    // plus the 0.1 the percentages are rounded to.
    EXPECT_NEAR(Mean(natural), c.natural, 4 * c.natural_sd / std::sqrt(n) + 0.05);
    EXPECT_NEAR(Mean(births), c.births, 4 * c.births_sd / std::sqrt(n) + 0.05);
    EXPECT_NEAR(Sd(natural), c.natural_sd, 12 * c.natural_sd / std::sqrt(n) + 0.05);
    EXPECT_NEAR(Sd(births), c.births_sd, 12 * c.births_sd / std::sqrt(n) + 0.05);
    // A Gaussian copula of correlation R has Spearman's rank correlation 6/pi asin(R/2); its
    // standard error is below 1/sqrt(n).
    EXPECT_NEAR(Correlation(Ranks(natural), Ranks(births)),
                6 / std::numbers::pi * std::asin(c.correlation / 2), 4 / std::sqrt(n));
  }
}

TEST(EnvironmentYears, CatastrophesStrikeAtTheAskedFrequencyAndScaleTheRates) {
  const std::uint32_t seed = RandomTestSeed();
  ModelState m = StateWithRates(10, 3, 25);
  m.GeneratorSeed = seed;
  // The copy is taken before PressStarted, so it holds the rates the hook must put back at
  // PressEnded.
  const ModelState reset = m;
  // The first type strikes in 5 % of years and scales both survival and births; the second strikes
  // in 20 % and, with a survival factor of 1, scales births only.
  const Environment e = Varied({}, 0, {"5:0.8:0.5", "20:1:0.9"});
  EnvironmentYears hook(e);
  hook.PressStarted(m);
  std::array<int, 2> struck{};
  constexpr int kYears = 40000;
  for (int y = 1; y <= kYears; ++y) {
    // Maps y to 400 trials of 100 years: y = 1 to 100 is trial 1, years 1 to 100, and y = 101 is
    // trial 2, year 1.
    hook.BeforeYear((y - 1) / 100 + 1, (y - 1) % 100 + 1, m);
    // Only the first type changes the survival: 0.9 * 0.97 * 0.8 = 0.6984, a risk of 302 per
    // mille against the reset's 127.
    const bool first = m.DeathRisk[3] != reset.DeathRisk[3];
    if (first) {
      ++struck[0];
      EXPECT_EQ(m.DeathRisk[3], 302);
    }
    // A year in which both types strike counts only under the first, which is why the second's
    // expected share is 0.95 * 0.2.
    if (!first && m.BirthChance[3] != reset.BirthChance[3]) ++struck[1];
    EXPECT_EQ(m.DeathRisk[kAgeClasses - 1], 1000);
  }
  // Binomial counts: 5 % and, where the first did not strike, 20 %; five SD either way.
  EXPECT_NEAR(struck[0], 0.05 * kYears, 5 * std::sqrt(0.05 * 0.95 * kYears));
  EXPECT_NEAR(struck[1], 0.95 * 0.2 * kYears, 5 * std::sqrt(0.19 * 0.81 * kYears));
  hook.PressEnded(m);
  EXPECT_EQ(m.DeathRisk, reset.DeathRisk);
  EXPECT_EQ(m.BirthChance, reset.BirthChance);
}

TEST(EnvironmentYears, BirthFactorsMultiplyTheChanceAsTheResetFormsIt) {
  ModelState m = StateWithRates(10, 3, 25);
  // Struck every year: 25 % times 0.5 is 12.5 %, 125 per mille; survival 0.873 * 0.8.
  EnvironmentYears hook(Varied({}, 0, {"100:0.8:0.5"}));
  hook.PressStarted(m);
  hook.BeforeYear(1, 1, m);
  for (int k = 1; k < kAgeClasses; ++k) EXPECT_EQ(m.BirthChance[k], 125);
  EXPECT_EQ(m.DeathRisk[0], 302);  // 1 - 0.9 * 0.97 * 0.8 = 0.3016
}

TEST(EnvironmentYears, NoSpreadAndNoCatastropheKeepTheResetsRates) {
  ModelState m = StateWithRates(12.5, 3, 27.3);
  const ModelState reset = m;
  // With every SD at 0 no cell varies, so the correlation of 0.5 has nothing to act on, and a
  // frequency of 0 never strikes.
  EnvironmentYears hook(Varied({"natural:all=0", "births:0-14=0"}, 0.5, {"0:0:0"}));
  hook.PressStarted(m);
  EXPECT_TRUE(hook.Cells().empty());
  EXPECT_TRUE(hook.CountDeathsAhead());
  for (int y = 1; y <= 500; ++y) {
    hook.BeforeYear(1, y, m);
    // Exact equality across 500 years: not even rounding may move a rate.
    ASSERT_EQ(m.DeathRisk, reset.DeathRisk);
    ASSERT_EQ(m.BirthChance, reset.BirthChance);
  }
}

TEST(EnvironmentYears, EachTrialLivesThroughTheSameYearsWhateverCameBefore) {
  ModelState m = StateWithRates(10, 3, 25);
  m.GeneratorSeed = 77;
  const Environment e = Varied({"natural:0-14=3", "births:3=4"}, 0.3, {"10:0.5:0.5"});
  std::vector<EnvironmentYear> long_first, short_first;
  // Both hooks get the same environment and seed, and each callback keeps only trial 2's years.
  EnvironmentYears a(e, [&](const EnvironmentYear& y) {
    if (y.trial == 2) long_first.push_back(y);
  });
  EnvironmentYears b(e, [&](const EnvironmentYear& y) {
    if (y.trial == 2) short_first.push_back(y);
  });
  a.PressStarted(m);
  b.PressStarted(m);
  for (int y = 1; y <= 50; ++y) a.BeforeYear(1, y, m);
  for (int y = 1; y <= 3; ++y) b.BeforeYear(1, y, m);  // trial 1 went extinct early
  // Hook a has drawn 50 years of trial 1 and hook b only 3, so equal records for trial 2 show that
  // a trial's draws do not depend on how many years came before it.
  for (int y = 1; y <= 20; ++y) a.BeforeYear(2, y, m), b.BeforeYear(2, y, m);
  ASSERT_EQ(long_first.size(), short_first.size());
  for (std::size_t i = 0; i < long_first.size(); ++i) {
    EXPECT_EQ(long_first[i].per_mille, short_first[i].per_mille);
    EXPECT_EQ(long_first[i].struck, short_first[i].struck);
  }
}

TEST(EnvironmentYears, ImpossibleVariationsAreRefusedNamingTheCell) {
  const ModelState m = StateWithRates(5, 0, 30);
  struct Case {
    std::string term;
    std::string message;
  };
  // A mean of 5 % allows an SD below sqrt(0.05 * 0.95) = 0.217945, that is 21.7945 points, so 21.8
  // is refused and 21.79 (below) is accepted.
  const Case cases[] = {
      {"natural:2=21.8",
       "--vary natural:2=21.8: cell natural:2 has a mean of 5 %, with which the SD must stay below "
       "21.7945 percentage points"},
      {"added:0-3=1",
       "--vary added:0-3=1: cell added:0 has a mean of 0 %, which cannot vary (the largest SD "
       "possible is 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    try {
      VariedCells(Varied({c.term}), m);
      // Reached only when nothing was thrown; an exception of another type would escape and fail
      // the test.
      ADD_FAILURE() << "not refused";
    } catch (const EImpossibleVariation& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  EXPECT_NO_THROW(VariedCells(Varied({"natural:2=21.79"}), m));
  // Class 15's rates are not used: "all" leaves it out.
  EXPECT_EQ(VariedCells(Varied({"natural:all=1"}), m).size(), 15u);
}

TEST(EnvironmentSettings, TermsThatCannotBeRead) {
  // These lack an SD, name an unknown row or class 16, give a negative SD, exponent form or over
  // 100, or contain a blank.
  for (const std::string term : {"natural:3", "females:3=1", "natural:3=-1", "natural:3=1e2",
                                 "natural:3=101", "nat:3=1", "natural:16=1", "natural:3= 1"}) {
    SCOPED_TRACE(term);
    EXPECT_THROW(ParseVaryTerm(term), ESettingSpec);
  }
  for (const std::string term :
       {"5:1", "5:1:1:1", "101:1:1", "-1:1:1", "5:1.5:1", "5:1:2", "x:1:1", "5::1"}) {
    SCOPED_TRACE(term);
    EXPECT_THROW(ParseCatastropheTerm(term), ESettingSpec);
  }
  // Refused: beyond 1 in size, empty, a comma decimal, or a letter.
  for (const std::string text : {"1.01", "-1.5", "", "0,5", "r"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ParseCorrelation(text), ESettingSpec);
  }
  EXPECT_EQ(ParseCorrelation("-1"), -1);
  const CatastropheTerm type = ParseCatastropheTerm("2.5:0.7:0");
  // Compared exactly: 2.5 % must parse to the same long double as the literal 0.025L.
  EXPECT_EQ(type.probability, 0.025L);
  EXPECT_EQ(static_cast<double>(type.survival), 0.7);
}

TEST(Ceiling, LeavesExactlyTheCeilingAndTakesEveryFemaleAlike) {
  const std::uint32_t seed = RandomTestSeed();
  SplitMix64 seeder(seed);
  Xoshiro256StarStar g = Xoshiro256StarStar::FromSplitMix(seeder);
  // 300 in class 2, 700 in class 9: keeping K of the 1,000 at random leaves class 2 a
  // hypergeometric count, mean 0.3 K, variance K 0.3 0.7 (1000 - K) / 999.
  for (const std::int64_t ceiling : {100, 500, 900}) {
    SCOPED_TRACE(ceiling);
    double sum = 0;
    constexpr int kRepeats = 2000;
    for (int r = 0; r < kRepeats; ++r) {
      ModelState m;
      m.Pop[2] = 300;
      m.Pop[9] = 700;
      m.Pop[12] = -5;  // a negative count stays
      // The -5 left in class 12 lowers the total by 5, so a target of ceiling - 5 means keeping K
      // = ceiling of the 1,000 positive females, the K the hypergeometric check below uses.
      ThinToCeiling(m, ceiling - 5, g);
      ASSERT_EQ(TotalFemales(m), ceiling - 5);
      ASSERT_EQ(m.Pop[12], -5);
      ASSERT_LE(m.Pop[2], 300);
      sum += m.Pop[2];
    }
    const double k = static_cast<double>(ceiling);
    // The SD of the mean over the repeats; for K = 500 it is about 0.162, so class 2 must average
    // 150 within about 0.81.
    const double sd = std::sqrt(k * 0.3 * 0.7 * (1000 - k) / 999 / kRepeats);
    EXPECT_NEAR(sum / kRepeats, 0.3 * k, 5 * sd);
  }
  ModelState few;
  few.Pop[0] = 3;
  // A population already below the ceiling is left as it is.
  ThinToCeiling(few, 10, g);
  EXPECT_EQ(few.Pop[0], 3);
}

TEST(YearsCsv, HeaderAndRows) {
  VariedCell natural, births;
  natural.row = 1, natural.age_class = 3;
  births.row = 3, births.age_class = 14;
  // Each varied cell's column is named from its row and class, here row 1 as natural and row 3 as
  // births, followed by one column per catastrophe type.
  EXPECT_EQ(YearsCsvHeader({natural, births}, 2),
            "press,trial,year,natural_3,births_14,catastrophe_1,catastrophe_2\n");
  EnvironmentYear year{2, 17, 5, {52, 1000}, {true, false}};
  // Per mille is written as percent to one decimal, 52 as 5.2 and 1000 as 100.0, and each struck
  // flag as 1 or 0.
  EXPECT_EQ(YearsCsvRow(year), "2,17,5,5.2,100.0,1,0\n");
}

}  // namespace
}  // namespace lumaq
