// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Counting the outcomes of many draws at once, with exactly the results of drawing one by one.
//
// A draw RandomBelow(1000) first advances the seed and then takes the upper 32 bits of
// seed × 1000, so a draw is at least d (1 ≤ d ≤ 999) exactly when the new seed is at least
// DrawThreshold(d). The survivors of a class are then the generator states at or above a
// threshold among the next n states, and the calves those below one; the counters find them
// many states at a time and leave the seed where n single draws would have left it.
//
// Where the classes' draws follow one another, as within a year's deaths or its births, the
// place of each class in the generator's stream is known before any is counted, so a long run
// of draws is split by position between this thread and a worker, whatever the classes.
#pragma once

#include <cstdint>
#include <span>

#include "model/draw_count_lanes.h"

namespace lumaq {

// The draws' outcomes are whole numbers from 0 to kPerMilleDraw − 1.
inline constexpr std::int32_t kPerMilleDraw = 1000;

// From this many draws in a run of classes on, they are shared with a second thread. Below it
// the hand-over costs about what the second thread saves (BM_YearSplitFrom: the same time at
// 16,000 females a year, a tenth less at 32,000).
inline constexpr std::uint64_t kSplitDraws = 24576;

// Below this many draws per class a year's draws are made one by one, where the counter starts
// anew for each class. The AVX-512 counter counts a run of up to 1,024 draws from one table of
// jumps, every class at once, which costs less than drawing one by one at any size.
inline constexpr std::uint64_t kStepPerClass = 12;
inline std::uint64_t StepPerClassOf(DrawCounter counter) {
  return counter == DrawCounter::Avx512 ? 0 : kStepPerClass;
}

// The least seed whose draw RandomBelow(1000) is at least `per_mille`, for 1 ≤ per_mille ≤ 999:
// ceil(per_mille × 2^32 / 1000).
inline std::uint32_t DrawThreshold(std::int32_t per_mille) {
  const std::uint64_t scaled = static_cast<std::uint64_t>(per_mille) << 32;
  return static_cast<std::uint32_t>((scaled + kPerMilleDraw - 1) / kPerMilleDraw);
}

// Among the `draws` generator states that follow `seed` (the seeds of the next `draws` draws),
// the number at or above `threshold`, counted on this thread by the best counter. The seed
// itself is not advanced.
std::uint32_t CountSeedsAtOrAbove(std::uint32_t seed, std::uint32_t draws, std::uint32_t threshold);

// How a year's draws are counted: the counter (one the processor has), the number of draws in a
// run of classes from which the run is split with the worker thread, and the draws per class
// below which the year's draws are made one by one (population_draws.h).
struct CountOptions {
  DrawCounter Counter = BestCounter();
  std::uint64_t SplitFrom = kSplitDraws;
  // Fewer draws than this per class are made one by one, which costs less than starting a
  // counter for each class (0: never).
  std::uint64_t StepPerClass = StepPerClassOf(Counter);
};

// The classes' draws follow one another from `seed`. Sets at_or_above[i] to the number of
// states at or above classes[i].Threshold among class i's draws (0 for a class not counted),
// and returns the seed after all the draws. at_or_above holds at least classes.size() counts.
std::uint32_t CountClasses(std::uint32_t seed, std::span<const ClassDraws> classes,
                           std::span<std::uint32_t> at_or_above, const CountOptions& options = {});

// The survivors among `females` females with the per-mille `death_risk`: one draw r per female,
// surviving when r ≥ death_risk. No draws for a count of 0 or less; a risk of 0 or less spares
// all and 1000 or more kills all, the draws being made all the same. Advances `seed` past them.
std::int32_t CountSurvivors(std::uint32_t& seed, std::int32_t females, std::int32_t death_risk);

// The calves of `mothers` mothers with the per-mille `birth_chance`: one draw r per mother, a
// calf when r < birth_chance. No draws for a count of 0 or less. Advances `seed` past them.
std::int32_t CountBirths(std::uint32_t& seed, std::int32_t mothers, std::int32_t birth_chance);

// The draws of the survivors and the calves of one class: its draws, whether they are
// counted, and the threshold. Each class's result follows from its count by SurvivorsOf and
// CalvesOf.
inline ClassDraws SurvivorDraws(std::int32_t females, std::int32_t death_risk) {
  if (females <= 0) return {};
  const auto draws = static_cast<std::uint32_t>(females);
  if (death_risk <= 0 || death_risk >= kPerMilleDraw) return {draws, false, 0};
  return {draws, true, DrawThreshold(death_risk)};
}

inline std::int32_t SurvivorsOf(std::int32_t females, std::int32_t death_risk,
                                std::uint32_t at_or_above) {
  if (females <= 0 || death_risk >= kPerMilleDraw) return 0;
  if (death_risk <= 0) return females;
  return static_cast<std::int32_t>(at_or_above);
}

inline ClassDraws BirthDraws(std::int32_t mothers, std::int32_t birth_chance) {
  if (mothers <= 0) return {};
  const auto draws = static_cast<std::uint32_t>(mothers);
  if (birth_chance <= 0 || birth_chance >= kPerMilleDraw) return {draws, false, 0};
  return {draws, true, DrawThreshold(birth_chance)};
}

inline std::int32_t CalvesOf(std::int32_t mothers, std::int32_t birth_chance,
                             std::uint32_t at_or_above) {
  if (mothers <= 0 || birth_chance <= 0) return 0;
  if (birth_chance >= kPerMilleDraw) return mothers;
  return mothers - static_cast<std::int32_t>(at_or_above);
}

}  // namespace lumaq
