// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/draw_count_lanes.h"
#include "model/generator_jump.h"

namespace lumaq {

namespace {

constexpr int kLanes = 8;
constexpr GeneratorJump kStride = JumpOf(kLanes);

}  // namespace

std::uint32_t CountAtOrAbovePortable(std::uint32_t seed, std::uint32_t draws,
                                     std::uint32_t threshold) {
  // Lane l holds the seeds of draws l + 1, l + 1 + 8, l + 1 + 16, ...: independent chains the
  // compiler may keep in vector registers.
  std::uint32_t lane[kLanes];
  std::uint32_t count[kLanes] = {};
  std::uint32_t state = seed;
  for (int l = 0; l < kLanes; ++l) lane[l] = state = NextSeed(state);
  for (std::uint32_t block = draws / kLanes; block != 0; --block) {
    for (int l = 0; l < kLanes; ++l) {
      count[l] += lane[l] >= threshold ? 1 : 0;
      lane[l] = kStride.Apply(lane[l]);
    }
  }
  const std::uint32_t rest = draws % kLanes;
  for (std::uint32_t l = 0; l < rest; ++l) count[l] += lane[l] >= threshold ? 1 : 0;
  std::uint32_t total = 0;
  for (int l = 0; l < kLanes; ++l) total += count[l];
  return total;
}

}  // namespace lumaq
