// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/environment_years.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/extended.h"
#include "model/reset.h"
#include "study/normal_distribution.h"

namespace lumaq {

namespace {

constexpr int kRatedClasses = kAgeClasses - 1;  // classes 0 to 14

// One female of the positive classes of `counts`, all equally likely: her class.
int DrawClass(const std::array<std::int64_t, kAgeClasses>& counts, std::int64_t total,
              Xoshiro256StarStar& generator) {
  // `r` is uniform in [0, total) and the loop walks the cumulative counts: with counts 2, 0, 3 and
  // r = 3, class 0 takes 2 and class 2 holds the remaining 1. An empty class is never returned.
  // `total` must equal the counts' sum and be positive.
  auto r = static_cast<std::int64_t>(generator.NextBelow(static_cast<std::uint64_t>(total)));
  for (int a = 0; a < kAgeClasses; ++a) {
    if (r < counts[a]) return a;
    r -= counts[a];
  }
  return kAgeClasses - 1;  // not reached: r < total
}

}  // namespace

void ThinToCeiling(ModelState& m, std::int64_t ceiling, Xoshiro256StarStar& generator) {
  // TotalFemales may count negative classes, so the excess is capped below by the females actually
  // present.
  const std::int64_t total = TotalFemales(m);
  if (total <= ceiling) return;
  // Only classes holding females can lose one (the table may hold negative counts).
  std::array<std::int64_t, kAgeClasses> there{};
  std::int64_t females = 0;
  for (int a = 0; a < kAgeClasses; ++a) females += there[a] = std::max(0, m.Pop[a]);
  const std::int64_t excess = std::min(total - ceiling, females);
  // Draw whichever is fewer, the females removed or those kept: a uniform subset either way.
  if (excess <= females - excess) {
    for (std::int64_t i = 0; i < excess; ++i) {
      const int a = DrawClass(there, females - i, generator);
      --there[a];
      --m.Pop[a];
    }
    return;
  }
  std::array<std::int64_t, kAgeClasses> kept{};
  // Drawing without replacement: each pick lowers `there` and the total passed on.
  for (std::int64_t i = 0; i < females - excess; ++i) {
    const int a = DrawClass(there, females - i, generator);
    --there[a];
    ++kept[a];
  }
  // Classes holding no females are left as they were; the others get the number kept.
  for (int a = 0; a < kAgeClasses; ++a)
    if (m.Pop[a] > 0) m.Pop[a] = static_cast<std::int32_t>(kept[a]);
}

EnvironmentYears::EnvironmentYears(Environment environment, YearSink sink)
    : environment_(std::move(environment)), sink_(std::move(sink)) {}

std::pair<Xoshiro256StarStar, Xoshiro256StarStar> EnvironmentYears::TrialGenerators(
    std::uint32_t seed, std::int32_t trial) {
  // Seed 7, trial 2 starts SplitMix64 from 7 × 2^32 + 2; the years' generator must be seeded
  // before the ceiling's to follow the rule.
  SplitMix64 seeder((static_cast<std::uint64_t>(seed) << 32) | static_cast<std::uint32_t>(trial));
  Xoshiro256StarStar years = Xoshiro256StarStar::FromSplitMix(seeder);
  Xoshiro256StarStar ceiling = Xoshiro256StarStar::FromSplitMix(seeder);
  return {years, ceiling};
}

// VariedCells below can throw after the reset's rates are copied but before the tables are cleared
// and rebuilt.
void EnvironmentYears::PressStarted(const ModelState& m) {
  ++press_;
  seed_ = m.GeneratorSeed;
  death_risk_ = m.DeathRisk;
  birth_chance_ = m.BirthChance;
  natural_ = m.NaturalMort;
  added_ = m.AddedMort;
  cells_ = VariedCells(environment_, m);
  steps_.clear();
  fractions_.clear();
  birth_chances_.clear();
  death_risks_.clear();
  death_cell_.fill(-1);
  both_vary_.fill(false);
  mortality_varies_ = false;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    const VariedCell& cell = cells_[i];
    mortality_varies_ = mortality_varies_ || cell.row != 3;
    Steps steps;
    steps.at.resize(1000);
    // The step for k is the beta distribution function at (k - 0.5) / 1000, raised to the next
    // double when conversion rounded it down, so comparing a double deviate with it matches the
    // exact value.
    for (int k = 1; k <= 1000; ++k) {
      const long double step = BetaCdf((k - 0.5L) / 1000, cell.shape);
      double up = static_cast<double>(step);
      if (up < step) up = std::nextafter(up, 2.0);
      steps.at[k - 1] = up;
    }
    // bucket[b] is the first k whose step is at least b / 256, so a lookup can start there instead
    // of at step 0.
    for (int b = 0, k = 0; b <= kBuckets; ++b) {
      while (k < 1000 && steps.at[k] < static_cast<double>(b) / kBuckets) ++k;
      steps.bucket[b] = k;
    }
    steps_.push_back(std::move(steps));
    std::vector<float> fractions(1001);
    std::vector<std::int32_t> chances(1001), risks(1001);
    const int a = cell.age_class;
    for (int k = 0; k <= 1000; ++k) {
      // Per mille k is k / 10 %: k = 25 gives 2.5 %. Births keep the percentage, mortality its
      // fraction.
      const Extended percent = Div(k, 10);
      fractions[k] = cell.row == 3 ? StoreSingle(percent) : PercentFraction(percent);
      chances[k] = BirthChanceOf(fractions[k]);
      // A lone varied mortality cell's risk pairs its drawn fraction with the other cell's reset
      // rate.
      if (cell.row == 1) risks[k] = DeathRiskOf(fractions[k], added_[a]);
      if (cell.row == 2) risks[k] = DeathRiskOf(natural_[a], fractions[k]);
    }
    fractions_.push_back(std::move(fractions));
    birth_chances_.push_back(std::move(chances));
    death_risks_.push_back(std::move(risks));
    // Cells come in row order, so a class's natural cell precedes its added one; meeting the
    // second marks both_vary_.
    if (cell.row != 3) {
      both_vary_[a] = death_cell_[a] >= 0;
      death_cell_[a] = static_cast<int>(i);
    }
  }
  year_.press = press_;
  year_.per_mille.assign(cells_.size(), 0);
  year_.struck.assign(environment_.catastrophes.size(), false);
}

void EnvironmentYears::BeforeYear(std::int32_t trial, std::int32_t year, ModelState& m) {
  // Generators restart at year 1 and whenever the trial changes, so a trial's years depend only on
  // the seed and the trial.
  if (year == 1 || trial != year_.trial) std::tie(years_, ceiling_) = TrialGenerators(seed_, trial);
  year_.trial = trial;
  year_.year = year;
  // Every deviate is drawn each year in fixed order, whether or not anything uses it.
  const double mortality = years_.NextOpenUnit();
  double births = years_.NextOpenUnit();
  Extended survival_factor = 1, birth_factor = 1;
  for (std::size_t c = 0; c < environment_.catastrophes.size(); ++c) {
    const CatastropheTerm& type = environment_.catastrophes[c];
    // Several types striking in one year multiply: survival factors 0.7 and 0.5 give 0.35.
    year_.struck[c] = years_.NextOpenUnit() < type.probability;
    if (year_.struck[c]) {
      survival_factor = Mul(survival_factor, type.survival);
      birth_factor = Mul(birth_factor, type.births);
    }
  }
  if (environment_.correlation != 0) {
    const long double r = environment_.correlation;
    // In extended, stored as the double nearest; a deviate of 0 or 1 (at |z| > 38) is still
    // one of the extreme years.
    births = static_cast<double>(
        NormalCdf(r * NormalQuantile(mortality) + std::sqrt(1 - r * r) * NormalQuantile(births)));
  }

  // Each year starts from the reset's rates, so no draw carries over into the next year.
  m.DeathRisk = death_risk_;
  m.BirthChance = birth_chance_;
  std::array<float, kAgeClasses> natural = natural_, added = added_;
  std::array<float, kAgeClasses + 1> birth_percent{};
  std::array<bool, kAgeClasses + 1> birth_drawn{};
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    const VariedCell& cell = cells_[i];
    const double deviate = cell.row == 3 ? births : mortality;
    // The per mille k whose interval of quantiles holds the deviate's: the steps it reaches,
    // counted on from the first of its 1/256.
    const Steps& steps = steps_[i];
    // The deviate lies in (0, 1), so the bucket index is 0 to 255; `k` ends as the number of steps
    // at or below the deviate, 0 to 1000.
    std::int32_t k = steps.bucket[static_cast<int>(deviate * kBuckets)];
    while (k < 1000 && steps.at[k] <= deviate) ++k;
    year_.per_mille[i] = k;
    const int a = cell.age_class;
    if (cell.row == 1) natural[a] = fractions_[i][k];
    if (cell.row == 2) added[a] = fractions_[i][k];
    // The table lookup holds only when one mortality cell of the class varies, since it was built
    // with the other cell's reset rate.
    if (cell.row != 3 && !both_vary_[a]) m.DeathRisk[a] = death_risks_[i][k];
    if (cell.row == 3) {
      birth_percent[a + 1] = fractions_[i][k];
      birth_drawn[a + 1] = true;
      m.BirthChance[a + 1] = birth_chances_[i][k];
    }
  }
  // Formed here only where the tables cannot tell: both mortality cells of a class drawn, or a
  // catastrophe.
  for (int a = 0; a < kRatedClasses; ++a)
    if (both_vary_[a] || survival_factor != 1)
      m.DeathRisk[a] = DeathRiskOf(natural[a], added[a], survival_factor);
  if (birth_factor != 1) {
    for (int k = 1; k <= kRatedClasses; ++k) {
      // Classes whose births were not drawn take the reset chance per mille over 10 as their
      // percentage before the factor applies.
      if (!birth_drawn[k]) birth_percent[k] = StoreSingle(Div(birth_chance_[k], 10));
      m.BirthChance[k] = BirthChanceOf(birth_percent[k], birth_factor);
    }
  }
  // The sink sees the year only after all its rates are set.
  if (sink_) sink_(year_);
}

void EnvironmentYears::AfterDraws(ModelState& m) {
  // Thinning uses its own generator, so how many draws it takes never shifts the years' stream.
  if (environment_.ceiling) ThinToCeiling(m, *environment_.ceiling, ceiling_);
}

// Puts back the reset's rates that BeforeYear overwrote.
void EnvironmentYears::PressEnded(ModelState& m) {
  m.DeathRisk = death_risk_;
  m.BirthChance = birth_chance_;
}

}  // namespace lumaq
