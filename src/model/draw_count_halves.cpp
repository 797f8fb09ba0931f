// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/draw_count_halves.h"

#include <array>

#include "model/draw_count_lanes.h"
#include "model/generator_jump.h"

namespace lumaq {

constexpr StepHalves kStepHalves = StepHalves::Make();

namespace {

// What the high halves miss of step `step`'s draws: those whose high half equals the
// threshold's and whose low half is at or above its.
std::uint32_t EqualHighsAbove(std::uint32_t seed, std::uint32_t step, std::uint32_t threshold) {
  const std::uint32_t at = JumpSeed(seed, std::uint64_t{step} * kHalvesStep);
  const std::uint32_t above_high = ((threshold >> 16) + 1) << 16;
  return CountAtOrAbovePortable(at, kHalvesStep, threshold) -
         CountAtOrAbovePortable(at, kHalvesStep, above_high);
}

}  // namespace

std::uint32_t CountAtOrAboveByHalves(std::uint32_t seed, std::uint32_t draws,
                                     std::uint32_t threshold) {
  const std::uint32_t high = threshold >> 16;
  // A threshold of 0 counts every draw, and one whose high half is 0xFFFF has no high half
  // above it: whole seeds only.
  if (threshold == 0 || high == 0xFFFFu) return CountAtOrAbovePortable(seed, draws, threshold);
  // Chain j holds the high half of the seed of draw j + 1, then j + 257, j + 513, ...
  std::array<std::uint16_t, kHalvesStep> highs;
  std::uint32_t state = seed;
  for (std::uint16_t& h : highs) h = static_cast<std::uint16_t>((state = NextSeed(state)) >> 16);
  // The place of the first draw's low half; the step's carries follow from there.
  std::uint32_t place = (kStepHalves.Place[seed & 0xFFFFu] + 1u) & 0xFFFFu;
  const std::uint32_t steps = draws / kHalvesStep;
  std::uint32_t count = 0;
  for (std::uint32_t step = 0; step < steps; ++step) {
    const std::uint16_t* carries = kStepHalves.Carry.data() + place;
    bool equal_seen = false;
    for (std::uint32_t j = 0; j < kHalvesStep; ++j) {
      count += highs[j] > high ? 1u : 0u;
      equal_seen |= highs[j] == high;
      highs[j] = static_cast<std::uint16_t>(std::uint32_t{highs[j]} * StepHalves::kHighMultiplier +
                                            carries[j]);
    }
    place = (place + kHalvesStep) & 0xFFFFu;
    if (equal_seen) count += EqualHighsAbove(seed, step, threshold);
  }
  const std::uint32_t counted = steps * kHalvesStep;
  return count + CountAtOrAbovePortable(JumpSeed(seed, counted), draws - counted, threshold);
}

}  // namespace lumaq
