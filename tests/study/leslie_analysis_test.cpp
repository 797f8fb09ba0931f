// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/leslie_analysis.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "model/memory_surface.h"
#include "model/reset.h"

namespace lumaq {
namespace {

// Tables as typed: natural mortality % and births % of classes 0 to 14 (no added mortality).
struct TableCase {
  const char* name;
  std::vector<std::string> natural;
  std::vector<std::string> births;
};

// Rates through the model's own reset, so the per-mille rounding is the one the draws use.
LifeRates RatesFromTable(const TableCase& table) {
  ModelState m;
  MemorySurface ui;
  InitTable(ui);
  for (std::size_t i = 0; i < table.natural.size(); ++i)
    ui.SetCell(int(i) + 1, 1, table.natural[i]);
  for (std::size_t i = 0; i < table.births.size(); ++i) ui.SetCell(int(i) + 1, 3, table.births[i]);
  ResetFromTable(m, ui);
  return LifeRatesOf(m);
}

// The life table written out independently: l[x] the chance of a newborn to be alive at the
// census x years later, f[x] the calves counted at that census per female alive x years
// earlier... as the yearly step runs: a mother of class a has her calf as she turns a + 1.
struct LifeTable {
  std::vector<long double> l;          // l[a], a = 0..15
  std::vector<long double> maternity;  // calves per female that starts the year in class a
};

LifeTable LifeTableOf(const LifeRates& rates) {
  LifeTable t{std::vector<long double>(16), std::vector<long double>(16)};
  t.l[0] = 1;
  for (int a = 1; a < 16; ++a) t.l[a] = t.l[a - 1] * rates.survival[a - 1];
  for (int a = 0; a < 15; ++a) t.maternity[a] = rates.survival[a] * rates.birth[a];
  return t;
}

// Euler-Lotka: sum over a of lambda^-(a+1) l[a] maternity[a] = 1, solved by bisection; the
// sum falls as lambda grows, and lambda lies in (0, 2] since no mother has two calves a year.
long double EulerLotka(const LifeTable& t, long double lambda) {
  long double sum = 0;
  for (int a = 0; a < 16; ++a) sum += std::pow(lambda, -(a + 1)) * t.l[a] * t.maternity[a];
  return sum;
}

long double LambdaByBisection(const LifeRates& rates) {
  const LifeTable t = LifeTableOf(rates);
  long double low = 1e-6L;
  long double high = 2.5L;
  for (int i = 0; i < 200; ++i) {
    const long double mid = (low + high) / 2;
    (EulerLotka(t, mid) > 1 ? low : high) = mid;
  }
  return (low + high) / 2;
}

const std::vector<std::string> kSeabirdNatural = {"20",   "10", "5",  "5",  "5",  "6",  "8", "10",
                                                  "12.5", "15", "20", "25", "30", "40", "50"};

const TableCase kCases[] = {
    {"growing",
     kSeabirdNatural,
     {"0", "0", "10", "30", "40", "40", "40", "40", "40", "40", "40", "25", "25", "25", "10"}},
    {"declining",
     {"45", "30", "25", "25", "25", "25", "30", "35", "40", "50", "60", "70", "80", "90", "95"},
     {"0", "0", "5", "20", "30", "30", "30", "30", "20", "20", "10", "10", "5", "5", "0"}},
    // Every female lives to class 4 and has half a calf at 2 and at 3: R0 = 1 exactly; classes
    // 4 to 6 live on without calves.
    {"stationary", {"0", "0", "0", "0", "30", "30", "100"}, {"0", "0", "50", "50"}},
    {"class 0 gives birth",
     {"40", "30", "30", "30", "30", "40", "50", "60"},
     {"30", "45", "45", "45", "40", "30", "20"}},
    // Calves only from class 3: the matrix is periodic, with four eigenvalues of equal size.
    {"one age of mothers", {"10", "10", "10", "10", "100"}, {"0", "0", "0", "90"}},
    // Class 2 all die, so the mothers of class 6 are never reached; only class 1 counts.
    {"unreachable mothers",
     {"10", "20", "100", "0", "0", "0", "0"},
     {"0", "60", "0", "0", "0", "0", "99"}},
};

class LeslieCaseTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(LeslieCaseTest, AgreesWithTheLifeTableWorkedOutApart) {
  const LifeRates rates = RatesFromTable(GetParam());
  const LeslieAnalysis analysis = AnalyzeLifeRates(rates);
  const LifeTable t = LifeTableOf(rates);
  const long double lambda = LambdaByBisection(rates);

  EXPECT_NEAR(analysis.lambda, double(lambda), 1e-12);
  ASSERT_TRUE(analysis.r.has_value());
  EXPECT_NEAR(*analysis.r, std::log(double(lambda)), 1e-12);
  long double r0 = 0;
  for (int a = 0; a < 16; ++a) r0 += t.l[a] * t.maternity[a];
  EXPECT_NEAR(analysis.R0, double(r0), 1e-14);
  // lambda above 1 exactly when R0 is.
  EXPECT_EQ(analysis.lambda > 1 + 1e-12, r0 > 1 + 1e-12);

  // Stable shares: l[a] lambda^-a, normalized; reproductive values: the calves still to come,
  // discounted by lambda, per female of the class, relative to class 0.
  ASSERT_TRUE(analysis.classes.has_value());
  const ClassAnalysis& c = *analysis.classes;
  long double total = 0;
  for (int a = 0; a < 16; ++a) total += t.l[a] * std::pow(lambda, -a);
  for (int a = 0; a < 16; ++a) {
    SCOPED_TRACE("class " + std::to_string(a));
    EXPECT_NEAR(c.stable_age_distribution[a], double(t.l[a] * std::pow(lambda, -a) / total), 1e-12);
    long double still_to_come = 0;
    if (t.l[a] > 0) {
      for (int j = a; j < 16; ++j)
        still_to_come += std::pow(lambda, -(j - a + 1)) * t.l[j] / t.l[a] * t.maternity[j];
      EXPECT_NEAR(c.reproductive_values[a], double(still_to_come), 1e-10);
    }
  }
  EXPECT_NEAR(c.reproductive_values[0], 1.0, 1e-15);
}

// Sensitivities against central differences of the bisection's lambda; elasticities against
// their two known sums: 1 over the survivals, 1 / generation time over the births.
TEST_P(LeslieCaseTest, SensitivitiesMatchDifferencesOfLambda) {
  const LifeRates rates = RatesFromTable(GetParam());
  const LeslieAnalysis analysis = AnalyzeLifeRates(rates);
  ASSERT_TRUE(analysis.classes.has_value());
  const ClassAnalysis& c = *analysis.classes;
  constexpr double h = 1e-6;
  double survival_elasticities = 0;
  double birth_elasticities = 0;
  for (int a = 0; a < 15; ++a) {
    SCOPED_TRACE("class " + std::to_string(a));
    for (bool survival : {true, false}) {
      LifeRates up = rates;
      LifeRates down = rates;
      (survival ? up.survival : up.birth)[a] += h;
      (survival ? down.survival : down.birth)[a] -= h;
      const double difference = double(LambdaByBisection(up) - LambdaByBisection(down)) / (2 * h);
      EXPECT_NEAR(survival ? c.survival_sensitivity[a] : c.birth_sensitivity[a], difference, 1e-7);
    }
    EXPECT_DOUBLE_EQ(c.survival_elasticity[a],
                     rates.survival[a] * c.survival_sensitivity[a] / analysis.lambda);
    survival_elasticities += c.survival_elasticity[a];
    birth_elasticities += c.birth_elasticity[a];
  }
  EXPECT_EQ(c.survival_sensitivity[15], 0);
  EXPECT_EQ(c.birth_sensitivity[15], 0);
  EXPECT_NEAR(survival_elasticities, 1.0, 1e-12);
  ASSERT_TRUE(analysis.generation_time.has_value());
  EXPECT_NEAR(*analysis.generation_time, 1 / birth_elasticities, 1e-9);
}

// The stopping mortality put back into the rates gives lambda 1, and agrees with the extra
// risk found by bisection on the Euler-Lotka sum itself.
TEST_P(LeslieCaseTest, StoppingAddedMortalityGivesLambdaOne) {
  const LifeRates rates = RatesFromTable(GetParam());
  const LeslieAnalysis analysis = AnalyzeLifeRates(rates);
  if (analysis.lambda <= 1) {
    EXPECT_FALSE(analysis.stopping_added_mortality.has_value()) << analysis.lambda;
    return;
  }
  ASSERT_TRUE(analysis.stopping_added_mortality.has_value());
  const double m = *analysis.stopping_added_mortality;
  EXPECT_NEAR(AnalyzeLifeRates(WithAddedMortality(rates, m)).lambda, 1.0, 1e-9);
  EXPECT_NEAR(LambdaByBisection(WithAddedMortality(rates, m)), 1.0L, 1e-9L);

  const LifeTable t = LifeTableOf(rates);
  long double low = 0;
  long double high = 1;
  for (int i = 0; i < 200; ++i) {
    const long double mid = (low + high) / 2;
    long double sum = 0;
    for (int a = 0; a < 16; ++a) sum += t.l[a] * t.maternity[a] * std::pow(1 - mid, a + 1);
    (sum > 1 ? low : high) = mid;
  }
  EXPECT_NEAR(m, double(low), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Tables, LeslieCaseTest, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

TEST(LeslieAnalysisTest, StationaryTableHasLambdaOneAndNoStoppingMortality) {
  const LeslieAnalysis analysis = AnalyzeLifeRates(RatesFromTable(kCases[2]));
  EXPECT_NEAR(analysis.lambda, 1.0, 1e-13);
  EXPECT_NEAR(analysis.R0, 1.0, 1e-15);
  EXPECT_NEAR(*analysis.generation_time, 3.5, 1e-12);  // half the calves at 3, half at 4
  EXPECT_FALSE(analysis.stopping_added_mortality.has_value());
}

// The per-mille values the draws use: rounding of the table's percentages, certain death
// and survival outside 0..1000, class 15 dying whatever its column holds.
TEST(LeslieAnalysisTest, RatesAreThoseOfTheDraws) {
  const LifeRates rates =
      RatesFromTable({"rates", {"12.25", "150", "-10", "0.25"}, {"0.25", "200", "-5", "12.5"}});
  EXPECT_DOUBLE_EQ(rates.survival[0], 0.877);  // 123 per mille
  EXPECT_DOUBLE_EQ(rates.survival[1], 0.0);    // 1500 per mille: every female dies
  EXPECT_DOUBLE_EQ(rates.survival[2], 1.0);    // -100 per mille: every female lives
  EXPECT_DOUBLE_EQ(rates.survival[3], 0.998);  // 2 per mille
  EXPECT_DOUBLE_EQ(rates.birth[0], 0.002);     // 2.5 per mille goes to the even 2
  EXPECT_DOUBLE_EQ(rates.birth[1], 1.0);
  EXPECT_DOUBLE_EQ(rates.birth[2], 0.0);
  EXPECT_DOUBLE_EQ(rates.birth[3], 0.125);
  EXPECT_DOUBLE_EQ(rates.survival[15], 0.0);
  EXPECT_DOUBLE_EQ(rates.birth[15], 0.0);

  ModelState m;
  m.DeathRisk.fill(0);
  m.BirthChance.fill(1000);
  const LifeRates all = LifeRatesOf(m);
  EXPECT_EQ(all.survival[15], 0.0);  // class 15 dies even with a risk of 0 in the state
  EXPECT_EQ(all.birth[15], 0.0);
  const ProjectionMatrix matrix = ProjectionMatrixOf(all);
  EXPECT_EQ(matrix[0][0], 1.0);
  EXPECT_EQ(matrix[1][0], 1.0);
  EXPECT_EQ(matrix[0][15], 0.0);
}

TEST(LeslieAnalysisTest, NoMotherEverGivesLambdaZeroAndNothingElse) {
  for (const TableCase& table :
       {TableCase{"no births", kSeabirdNatural, {}},
        TableCase{"mothers never reached", {"10", "100"}, {"0", "0", "50", "50"}}}) {
    SCOPED_TRACE(table.name);
    const LeslieAnalysis analysis = AnalyzeLifeRates(RatesFromTable(table));
    EXPECT_EQ(analysis.lambda, 0.0);
    EXPECT_EQ(analysis.R0, 0.0);
    EXPECT_FALSE(analysis.r.has_value());
    EXPECT_FALSE(analysis.generation_time.has_value());
    EXPECT_FALSE(analysis.classes.has_value());
    EXPECT_FALSE(analysis.stopping_added_mortality.has_value());
  }
}

}  // namespace
}  // namespace lumaq
