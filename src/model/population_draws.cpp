// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/population_draws.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <span>

#include "model/draw_count.h"
#include "model/draw_count_short_run.h"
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

// A year's deaths as runs of draws, class 15 first and class 0 last.
using DeathDraws = std::array<ClassDraws, kAgeClasses>;

DeathDraws DeathDrawsOf(const ModelState& m) {
  DeathDraws draws;
  for (int a = kAgeClasses - 1; a >= 0; --a)
    draws[kAgeClasses - 1 - a] = SurvivorDraws(m.Pop[a], m.DeathRisk[a]);
  return draws;
}

// Moves each class's survivors up one slot, given the counts of the year's deaths; every
// class's count is read before a survivor is written, so each class moves up in place.
void AgeSurvivors(ModelState& m, const std::uint32_t* at_or_above) {
  for (int a = kAgeClasses - 1; a >= 0; --a)
    m.Pop[a + 1] = SurvivorsOf(m.Pop[a], m.DeathRisk[a], at_or_above[kAgeClasses - 1 - a]);
}

// A year's deaths of at most kShortRunDraws draws with the AVX-512 counter: the classes' counts
// and thresholds straight from the model, every class counted at once (draw_count_short_run.h).
// False, changing nothing, for a larger year.
bool ShortDeaths(ModelState& m) {
  std::uint32_t draws[kAgeClasses];
  std::uint32_t thresholds[kAgeClasses];
  std::uint32_t total = 0;
  for (int i = 0; i < kAgeClasses; ++i) {
    const int a = kAgeClasses - 1 - i;
    draws[i] = m.Pop[a] > 0 ? static_cast<std::uint32_t>(m.Pop[a]) : 0;
    // Summed with each class at most one past the limit, so that the sum cannot wrap.
    total += draws[i] <= kShortRunDraws ? draws[i] : kShortRunDraws + 1;
    const std::int32_t risk = m.DeathRisk[a];
    // A risk of 0 or less spares all: every seed is at or above 0. One of 1000 or more kills
    // all, whatever the count.
    thresholds[i] = risk <= 0 || risk >= kPerMilleDraw ? 0 : DrawThreshold(risk);
  }
  if (total > kShortRunDraws) return false;
  std::uint32_t at_or_above[kAgeClasses];
  CountShortRunAvx512(m.GeneratorSeed, draws, thresholds, at_or_above);
  for (int i = 0; i < kAgeClasses; ++i) {
    const int a = kAgeClasses - 1 - i;
    m.Pop[a + 1] = m.DeathRisk[a] >= kPerMilleDraw ? 0 : static_cast<std::int32_t>(at_or_above[i]);
  }
  m.GeneratorSeed = JumpSeed(m.GeneratorSeed, total);
  return true;
}

// The births of such a year, slots 15 down to 1.
bool ShortBirths(ModelState& m) {
  constexpr int kSlots = kAgeClasses - 1;
  std::uint32_t draws[kSlots];
  std::uint32_t thresholds[kSlots];
  std::uint32_t total = 0;
  for (int i = 0; i < kSlots; ++i) {
    const int k = kAgeClasses - 1 - i;
    draws[i] = m.Pop[k] > 0 ? static_cast<std::uint32_t>(m.Pop[k]) : 0;
    total += draws[i] <= kShortRunDraws ? draws[i] : kShortRunDraws + 1;
    const std::int32_t chance = m.BirthChance[k];
    thresholds[i] = chance <= 0 || chance >= kPerMilleDraw ? 0 : DrawThreshold(chance);
  }
  if (total > kShortRunDraws) return false;
  std::uint32_t at_or_above[kSlots];
  CountShortRunAvx512(m.GeneratorSeed, draws, thresholds, at_or_above);
  // A chance of 0 or less gives no calf, one of 1000 or more a calf to every mother.
  std::uint32_t calves = 0;
  for (int i = 0; i < kSlots; ++i) {
    const std::int32_t chance = m.BirthChance[kAgeClasses - 1 - i];
    calves += chance <= 0 ? 0 : chance >= kPerMilleDraw ? draws[i] : draws[i] - at_or_above[i];
  }
  m.Pop[0] = static_cast<std::int32_t>(calves);
  m.GeneratorSeed = JumpSeed(m.GeneratorSeed, total);
  return true;
}

}  // namespace

BirthRuns::BirthRuns(const ModelState& m) {
  for (int k = kAgeClasses - 1; k >= 1; --k) {
    const ClassDraws slot = BirthDraws(m.Pop[k], m.BirthChance[k]);
    if (slot.Draws == 0) continue;
    if (m.BirthChance[k] >= kPerMilleDraw) certain_calves_ += slot.Draws;
    ClassDraws* last = size_ > 0 ? &runs_[size_ - 1] : nullptr;
    if (last && last->Counted == slot.Counted && last->Threshold == slot.Threshold &&
        last->Draws <= std::numeric_limits<std::uint32_t>::max() - slot.Draws)
      last->Draws += slot.Draws;
    else
      runs_[size_++] = slot;
  }
}

std::int32_t BirthRuns::Calves(const std::uint32_t* at_or_above) const {
  std::int64_t calves = certain_calves_;
  for (std::size_t r = 0; r < size_; ++r)
    if (runs_[r].Counted) calves += runs_[r].Draws - at_or_above[r];
  return static_cast<std::int32_t>(calves);
}

void MortalityAndAgeing(ModelState& m, const CountOptions& options) {
  if (options.Counter == DrawCounter::Avx512 && ShortDeaths(m)) return;
  if (FewFemales(m, 0, options)) {
    for (int a = kAgeClasses - 1; a >= 0; --a) {
      std::int32_t survivors = 0;
      for (std::int32_t i = 0; i < m.Pop[a]; ++i)
        if (RandomBelow(m.GeneratorSeed, kPerMilleDraw) >= m.DeathRisk[a]) ++survivors;
      m.Pop[a + 1] = survivors;
    }
    return;
  }
  std::uint32_t at_or_above[kAgeClasses];
  m.GeneratorSeed = CountClasses(m.GeneratorSeed, DeathDrawsOf(m), at_or_above, options);
  AgeSurvivors(m, at_or_above);
}

void Births(ModelState& m, const CountOptions& options) {
  if (options.Counter == DrawCounter::Avx512 && ShortBirths(m)) return;
  if (FewFemales(m, 1, options)) {
    std::int32_t calves = 0;
    for (int k = kAgeClasses - 1; k >= 1; --k)
      for (std::int32_t i = 0; i < m.Pop[k]; ++i)
        if (RandomBelow(m.GeneratorSeed, kPerMilleDraw) < m.BirthChance[k]) ++calves;
    m.Pop[0] = calves;
    return;
  }
  const BirthRuns births(m);
  std::uint32_t at_or_above[BirthRuns::kMaxRuns];
  m.GeneratorSeed = CountClasses(m.GeneratorSeed, births.Runs(), at_or_above, options);
  m.Pop[0] = births.Calves(at_or_above);
}

void MortalityAndAgeing(ModelState& m) { MortalityAndAgeing(m, CountOptions{}); }

void DeathsAhead::MortalityAndAgeing(ModelState& m) {
  if (ahead_.Going()) {
    if (ahead_.LateIs(m.GeneratorSeed, DeathDrawsOf(m), BestCounter())) {
      std::uint32_t at_or_above[kAgeClasses];
      m.GeneratorSeed = ahead_.Join(at_or_above);
      ++years_counted_ahead_;
      AgeSurvivors(m, at_or_above);
      CountNextYear(m);
      return;
    }
    ahead_.Cancel();
  }
  lumaq::MortalityAndAgeing(m);
  CountNextYear(m);
}

void DeathsAhead::Births(ModelState& m) {
  if (ahead_.Going()) {
    const BirthRuns births(m);
    if (ahead_.EarlyIs(m.GeneratorSeed, births.Runs())) {
      std::uint32_t at_or_above[BirthRuns::kMaxRuns];
      m.GeneratorSeed = ahead_.CountEarly(at_or_above);
      m.Pop[0] = births.Calves(at_or_above);
      ahead_.AppendAndSeal(SurvivorDraws(m.Pop[0], m.DeathRisk[0]));
      return;
    }
    ahead_.Cancel();
  }
  lumaq::Births(m);
}

void DeathsAhead::CountNextYear(const ModelState& m) {
  if (!more_years_) return;
  // Next year's classes 15 down to 1 as they stand after the deaths (slot 0 waits for the
  // calves); their draws follow this year's births. Summed first, so that a year too small to
  // count ahead, as every year of a small herd, costs no more than the sum.
  std::uint64_t deaths = 0;
  for (int a = 1; a < kAgeClasses; ++a)
    if (m.Pop[a] > 0) deaths += static_cast<std::uint64_t>(m.Pop[a]);
  if (deaths < from_) return;
  const DeathDraws next = DeathDrawsOf(m);
  const std::span<const ClassDraws> known(next.data(), kAgeClasses - 1);
  double expected_total = 0;
  for (int a = 1; a < kAgeClasses; ++a)
    if (m.Pop[a] > 0)
      expected_total += m.Pop[a] * (1 + std::clamp(m.BirthChance[a], 0, kPerMilleDraw) / 1000.0);
  // A year likely to end the trial by passing the cap is not counted ahead
  // (a guess only: a wrong one costs time, never a result).
  if (expected_total > 0.97 * kPopulationCap) return;
  ahead_.Start(m.GeneratorSeed, BirthRuns(m).Runs(), known, BestCounter());
}

void Births(ModelState& m) { Births(m, CountOptions{}); }

}  // namespace lumaq
