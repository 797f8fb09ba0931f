#include "model/population_draws.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

#include "model/draw_count.h"
#include "model/generator_jump.h"
#include "model/random_generator.h"

namespace lumaq {

namespace {

// Whether the classes from `first` up hold so few females that drawing for each one by one
// costs less than counting: fewer than options.StepPerClass per class.
bool FewFemales(const ModelState& m, int first, const CountOptions& options) {
  std::uint64_t females = 0;
  for (int a = first; a < kAgeClasses; ++a)
    if (m.Pop[a] > 0) females += static_cast<std::uint64_t>(m.Pop[a]);
  return females < options.StepPerClass * static_cast<std::uint64_t>(kAgeClasses - first);
}

}  // namespace

void MortalityAndAgeing(ModelState& m, const CountOptions& options) {
  if (FewFemales(m, 0, options)) {
    for (int a = kAgeClasses - 1; a >= 0; --a) {
      std::int32_t survivors = 0;
      for (std::int32_t i = 0; i < m.Pop[a]; ++i)
        if (RandomBelow(m.GeneratorSeed, kPerMilleDraw) >= m.DeathRisk[a]) ++survivors;
      m.Pop[a + 1] = survivors;
    }
    return;
  }
  // Class 15 draws first, class 0 last; every class's count is read before a survivor is
  // written, so each class moves up in place.
  ClassDraws draws[kAgeClasses];
  for (int a = kAgeClasses - 1; a >= 0; --a)
    draws[kAgeClasses - 1 - a] = SurvivorDraws(m.Pop[a], m.DeathRisk[a]);
  std::uint32_t at_or_above[kAgeClasses];
  m.GeneratorSeed = CountClasses(m.GeneratorSeed, draws, at_or_above, options);
  for (int a = kAgeClasses - 1; a >= 0; --a)
    m.Pop[a + 1] = SurvivorsOf(m.Pop[a], m.DeathRisk[a], at_or_above[kAgeClasses - 1 - a]);
}

void Births(ModelState& m, const CountOptions& options) {
  if (FewFemales(m, 1, options)) {
    std::int32_t calves = 0;
    for (int k = kAgeClasses - 1; k >= 1; --k)
      for (std::int32_t i = 0; i < m.Pop[k]; ++i)
        if (RandomBelow(m.GeneratorSeed, kPerMilleDraw) < m.BirthChance[k]) ++calves;
    m.Pop[0] = calves;
    return;
  }
  // Only the calves' total is wanted, so neighbouring slots with the same chance are counted as
  // one run of draws: a table's slots often share their chance, and each run counted costs a
  // start of its own.
  constexpr int kMothers = kAgeClasses - 1;  // slots 15 down to 1
  ClassDraws runs[kMothers];
  int size = 0;
  std::int64_t calves = 0;
  for (int k = kAgeClasses - 1; k >= 1; --k) {
    const ClassDraws slot = BirthDraws(m.Pop[k], m.BirthChance[k]);
    if (slot.Draws == 0) continue;
    if (m.BirthChance[k] >= kPerMilleDraw) calves += slot.Draws;
    ClassDraws* last = size > 0 ? &runs[size - 1] : nullptr;
    if (last && last->Counted == slot.Counted && last->Threshold == slot.Threshold &&
        last->Draws <= std::numeric_limits<std::uint32_t>::max() - slot.Draws)
      last->Draws += slot.Draws;
    else
      runs[size++] = slot;
  }
  std::uint32_t at_or_above[kMothers];
  m.GeneratorSeed = CountClasses(m.GeneratorSeed, std::span(runs, size), at_or_above, options);
  for (int r = 0; r < size; ++r)
    if (runs[r].Counted) calves += runs[r].Draws - at_or_above[r];
  m.Pop[0] = static_cast<std::int32_t>(calves);
}

void MortalityAndAgeing(ModelState& m) { MortalityAndAgeing(m, CountOptions{}); }

void DeathsAhead::MortalityAndAgeing(ModelState& m) {
  if (ahead_.Going()) {
    ClassDraws draws[kAgeClasses];
    for (int a = kAgeClasses - 1; a >= 0; --a)
      draws[kAgeClasses - 1 - a] = SurvivorDraws(m.Pop[a], m.DeathRisk[a]);
    if (ahead_.Counts(m.GeneratorSeed, draws, BestCounter())) {
      std::uint32_t at_or_above[kAgeClasses];
      m.GeneratorSeed = ahead_.Join(at_or_above);
      ++years_counted_ahead_;
      for (int a = kAgeClasses - 1; a >= 0; --a)
        m.Pop[a + 1] = SurvivorsOf(m.Pop[a], m.DeathRisk[a], at_or_above[kAgeClasses - 1 - a]);
      CountNextYear(m);
      return;
    }
    ahead_.Cancel();
  }
  lumaq::MortalityAndAgeing(m);
  CountNextYear(m);
}

void DeathsAhead::Births(ModelState& m) {
  lumaq::Births(m);
  if (ahead_.Going()) ahead_.AppendAndSeal(SurvivorDraws(m.Pop[0], m.DeathRisk[0]));
}

void DeathsAhead::CountNextYear(const ModelState& m) {
  if (!more_years_) return;
  // Next year's classes 15 down to 1 as they stand after the deaths; their draws start after
  // the births', one per female in slots 1 to 15.
  ClassDraws next[kAgeClasses - 1];
  std::uint64_t deaths = 0, births = 0;
  double expected_total = 0;
  for (int a = kAgeClasses - 1; a >= 1; --a) {
    next[kAgeClasses - 1 - a] = SurvivorDraws(m.Pop[a], m.DeathRisk[a]);
    deaths += next[kAgeClasses - 1 - a].Draws;
    if (m.Pop[a] > 0) {
      births += static_cast<std::uint64_t>(m.Pop[a]);
      expected_total += m.Pop[a] * (1 + std::clamp(m.BirthChance[a], 0, kPerMilleDraw) / 1000.0);
    }
  }
  // Too little to be worth sharing, or a year likely to end the trial by passing the cap
  // (a guess only: a wrong one costs time, never a result).
  if (deaths < from_ || expected_total > 0.97 * kPopulationCap) return;
  ahead_.Start(JumpSeed(m.GeneratorSeed, births), next, BestCounter());
}

void Births(ModelState& m) { Births(m, CountOptions{}); }

}  // namespace lumaq
