// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The random generator of the yearly step: a 32-bit linear congruential generator whose state
// is ModelState::GeneratorSeed, seeded from the time of day at the start of every run.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "model/generator_jump.h"
#include "model/model_state.h"

namespace lumaq {

// Returns the seed a run starts from. The window reads the time of day; tests and the
// headless runner hand in their own.
using Clock = std::function<std::uint32_t()>;

// Milliseconds since midnight UTC: ((hour * 60 + minute) * 60 + second) * 1000 + millisecond.
std::uint32_t MillisecondsSinceMidnightUtc();
// The same for the given moment of the system clock.
std::uint32_t MillisecondsSinceMidnightUtcAt(std::chrono::system_clock::time_point now);

// GeneratorSeed = clock().
void RandomizeFromClock(ModelState& m, const Clock& clock);

// Advances the seed (NextSeed: seed * 134775813 + 1 modulo 2^32) and returns the upper 32 bits
// of the 64-bit unsigned product seed * n: a whole number in 0 .. n - 1 for n > 0.
inline std::int32_t RandomBelow(std::uint32_t& seed, std::int32_t n) {
  seed = NextSeed(seed);
  return static_cast<std::int32_t>(
      (static_cast<std::uint64_t>(seed) * static_cast<std::uint32_t>(n)) >> 32);
}

inline std::int32_t RandomBelow(ModelState& m, std::int32_t n) {
  return RandomBelow(m.GeneratorSeed, n);
}

}  // namespace lumaq
