// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The generator's seeds taken in 16-bit halves, so that a counter can advance twice as many
// seeds a vector.
//
// The low halves follow a generator of their own, low × 0x8405 + 1 (mod 2^16), which passes
// through all 65,536 values in one fixed order. The high half after a jump of k draws follows
// from the high half alone and a carry that depends on the low half only:
//   high' = high × (Multiplier mod 2^16) + Carry(low)  (mod 2^16),
// Carry(low) being the high half of Multiplier × low + Increment for the jump. So the carries
// can be read from a table in the order the low halves take them, and the low halves need not
// be computed at all.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/generator_jump.h"

namespace lumaq {

template <std::uint32_t kJumpDraws, std::size_t kRepeat>
struct SeedHalves {
  static constexpr std::uint32_t kValues = 1u << 16;
  static constexpr GeneratorJump kJump = JumpOf(kJumpDraws);
  // The high half's multiplier for the jump.
  static constexpr std::uint16_t kHighMultiplier = kJump.Multiplier & 0xFFFFu;

  // Place[low]: where `low` comes in the low halves' order, which starts from 0.
  std::array<std::uint16_t, kValues> Place{};
  // Carry[q]: the jump's carry for the low half at place q mod 65,536. The first kRepeat
  // entries come again at the end, so that kRepeat neighbours can be read from any place.
  std::array<std::uint16_t, kValues + kRepeat> Carry{};

  static constexpr std::uint16_t CarryOf(std::uint32_t low) {
    return static_cast<std::uint16_t>((std::uint64_t{kJump.Multiplier} * low + kJump.Increment) >>
                                      16);
  }

  static constexpr SeedHalves Make() {
    SeedHalves halves;
    std::uint32_t low = 0;
    for (std::uint32_t place = 0; place < kValues; ++place) {
      halves.Place[low] = static_cast<std::uint16_t>(place);
      halves.Carry[place] = CarryOf(low);
      low = NextSeed(low) & 0xFFFFu;
    }
    for (std::size_t place = 0; place < kRepeat; ++place)
      halves.Carry[kValues + place] = halves.Carry[place];
    return halves;
  }
};

}  // namespace lumaq
