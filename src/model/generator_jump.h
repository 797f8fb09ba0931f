// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The random generator's state many draws ahead, without making the draws.
//
// The generator is linear congruential: each draw first sets seed = seed × 134775813 + 1
// (mod 2^32). k draws therefore map seed to Multiplier × seed + Increment (mod 2^32) for two
// constants that depend only on k, found by repeated squaring in O(log k) steps, or from a
// table of powers in four steps.
#pragma once

#include <array>
#include <cstdint>

namespace lumaq {

inline constexpr std::uint32_t kGeneratorMultiplier = 134775813;  // 0x08088405
inline constexpr std::uint32_t kGeneratorIncrement = 1;

// The generator's state after one more draw: the step every draw makes.
constexpr std::uint32_t NextSeed(std::uint32_t seed) {
  return seed * kGeneratorMultiplier + kGeneratorIncrement;
}

// The map seed -> Multiplier × seed + Increment (mod 2^32). The multiplier of every jump is
// odd, which the draw counters rely on.
struct GeneratorJump {
  std::uint32_t Multiplier = 1;
  std::uint32_t Increment = 0;

  constexpr std::uint32_t Apply(std::uint32_t seed) const { return Multiplier * seed + Increment; }
  // This jump followed by `then`.
  constexpr GeneratorJump Then(GeneratorJump then) const {
    return {then.Multiplier * Multiplier, then.Multiplier * Increment + then.Increment};
  }
  friend constexpr bool operator==(GeneratorJump, GeneratorJump) = default;
};

// The jump of `draws` draws. The generator repeats after 2^32 draws, so only the low 32 bits of
// `draws` matter.
constexpr GeneratorJump JumpOf(std::uint64_t draws) {
  GeneratorJump jump;
  GeneratorJump power{kGeneratorMultiplier, kGeneratorIncrement};  // 2^i draws
  for (draws &= 0xFFFFFFFFu; draws != 0; draws >>= 1) {
    if (draws & 1) jump = jump.Then(power);
    power = power.Then(power);
  }
  return jump;
}

// The jumps of b × 256^i draws, for each byte position i of a count and each byte value b.
inline constexpr auto kByteJumps = [] {
  std::array<std::array<GeneratorJump, 256>, 4> table{};
  for (int i = 0; i < 4; ++i) {
    const GeneratorJump unit = JumpOf(std::uint64_t{1} << (8 * i));
    for (int b = 1; b < 256; ++b) table[i][b] = table[i][b - 1].Then(unit);
  }
  return table;
}();

// The generator's state after `draws` more draws: one jump per byte of the count, so that a
// jump costs about as much as four draws.
constexpr std::uint32_t JumpSeed(std::uint32_t seed, std::uint64_t draws) {
  for (int i = 0; i < 4; ++i, draws >>= 8) seed = kByteJumps[i][draws & 0xFF].Apply(seed);
  return seed;
}

}  // namespace lumaq
