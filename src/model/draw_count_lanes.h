// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The counting loops behind the draw counts: one in plain C++ for every processor, one with
// AVX2 vectors of 8 lanes and one with AVX-512 (F and BW) vectors of 16 seeds or, from 2,048
// draws on, of 32 seeds' high halves, the best the processor runs chosen at run time. All give the
// same counts.
#pragma once

#include <cstdint>
#include <span>

#include "model/generator_jump.h"

namespace lumaq {

// Among the `draws` generator states that follow `seed`, the number at or above `threshold`.
using CountLoop = std::uint32_t (*)(std::uint32_t seed, std::uint32_t draws,
                                    std::uint32_t threshold);

// One class's draws within a run of classes drawn one after the other.
struct ClassDraws {
  std::uint32_t Draws = 0;
  // Whether to count the states at or above Threshold; a class whose outcome is certain makes
  // its draws all the same.
  bool Counted = false;
  std::uint32_t Threshold = 0;

  friend bool operator==(const ClassDraws&, const ClassDraws&) = default;
};

// Adds to at_or_above[i] the number of states at or above classes[i].Threshold among class i's
// draws that lie at positions begin to end − 1 of the run (position 0 being the first draw
// after `seed`); classes not counted are left alone.
using PositionsLoop = void (*)(std::uint32_t seed, std::span<const ClassDraws> classes,
                               std::uint64_t begin, std::uint64_t end, std::uint32_t* at_or_above);

// The positions loop of a counting loop: each class's share counted from its own seed.
template <CountLoop loop>
void CountPositionsWith(std::uint32_t seed, std::span<const ClassDraws> classes,
                        std::uint64_t begin, std::uint64_t end, std::uint32_t* at_or_above) {
  std::uint64_t start = 0;  // the position of the class's first draw
  for (std::size_t i = 0; i < classes.size() && start < end; ++i) {
    const std::uint64_t stop = start + classes[i].Draws;
    const std::uint64_t from = start > begin ? start : begin;
    const std::uint64_t to = stop < end ? stop : end;
    if (classes[i].Counted && from < to)
      at_or_above[i] +=
          loop(JumpSeed(seed, from), static_cast<std::uint32_t>(to - from), classes[i].Threshold);
    start = stop;
  }
}

enum class DrawCounter { Portable, Avx2, Avx512 };

// The loop of each counter; call the vector ones only where CounterAvailable.
std::uint32_t CountAtOrAbovePortable(std::uint32_t seed, std::uint32_t draws,
                                     std::uint32_t threshold);
std::uint32_t CountAtOrAboveAvx2(std::uint32_t seed, std::uint32_t draws, std::uint32_t threshold);
std::uint32_t CountAtOrAboveAvx512(std::uint32_t seed, std::uint32_t draws,
                                   std::uint32_t threshold);
// The AVX-512 loop over a run's positions, which counts short classes without a call each.
void CountPositionsAvx512(std::uint32_t seed, std::span<const ClassDraws> classes,
                          std::uint64_t begin, std::uint64_t end, std::uint32_t* at_or_above);

// True when the processor (and the system) runs the counter and the build holds it.
bool Avx2Available();
bool Avx512Available();
bool CounterAvailable(DrawCounter counter);

// The counter the program counts with: the fastest available (AVX-512, then AVX2, then the
// portable loop), unless LUMAQ_COUNTER names another (draw_counter_choice.h).
DrawCounter BestCounter();

CountLoop LoopOf(DrawCounter counter);
PositionsLoop PositionsLoopOf(DrawCounter counter);

// "portable", "AVX2" or "AVX-512".
const char* CounterName(DrawCounter counter);

}  // namespace lumaq
