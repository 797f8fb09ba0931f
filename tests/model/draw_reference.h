// The plain per-female draws, one RandomBelow(1000) at a time, written out independently of
// the model: the reference the fast counters must match draw for draw.
#pragma once

#include <cstdint>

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

}  // namespace lumaq::reference
