// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The plain per-female draws, one RandomBelow(1000) at a time, written out independently of
// the model: the reference the fast counters must match draw for draw.
#pragma once

#include <cstdint>

#include "model/model_state.h"

namespace lumaq::reference {

// Advances the seed and returns the draw: the upper 32 bits of the new seed × 1000.
inline std::int32_t Draw(std::uint32_t& seed) {
  seed = seed * 134775813u + 1u;
  return static_cast<std::int32_t>((std::uint64_t{seed} * 1000u) >> 32);
}

inline std::int32_t Survivors(std::uint32_t& seed, std::int32_t females, std::int32_t risk) {
  std::int32_t survivors = 0;
  for (std::int32_t i = 0; i < females; ++i)
    if (Draw(seed) + 1 > risk) ++survivors;
  return survivors;
}

inline std::int32_t Births(std::uint32_t& seed, std::int32_t mothers, std::int32_t chance) {
  std::int32_t calves = 0;
  for (std::int32_t i = 0; i < mothers; ++i)
    if (Draw(seed) < chance) ++calves;
  return calves;
}

// A year's deaths with ageing, one draw per female from class 15 down to class 0. The seed is
// kept in a local so that the loop is as fast as a plain loop can be.
inline void MortalityAndAgeing(ModelState& m) {
  std::uint32_t seed = m.GeneratorSeed;
  for (int a = kAgeClasses - 1; a >= 0; --a) {
    m.Pop[a + 1] = 0;
    const std::int32_t females = m.Pop[a];
    std::int32_t survivors = 0;
    for (std::int32_t i = 0; i < females; ++i)
      if (Draw(seed) >= m.DeathRisk[a]) ++survivors;
    m.Pop[a + 1] = survivors;
  }
  m.GeneratorSeed = seed;
}

// A year's births, one draw per survivor from slot 15 down to slot 1, calves into Pop[0].
inline void Births(ModelState& m) {
  std::uint32_t seed = m.GeneratorSeed;
  m.Pop[0] = 0;
  std::int32_t calves = 0;
  for (int k = kAgeClasses - 1; k >= 1; --k) {
    const std::int32_t mothers = m.Pop[k];
    for (std::int32_t i = 0; i < mothers; ++i)
      if (Draw(seed) < m.BirthChance[k]) ++calves;
  }
  m.Pop[0] = calves;
  m.GeneratorSeed = seed;
}

}  // namespace lumaq::reference
