// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Counting by the seeds' high halves (seed_halves.h), as the AVX-512 counter does from 2,048
// draws on, written once more in plain code: the same table, the same steps of 256 draws and the
// same correction of the draws whose high half equals the threshold's. It runs on every
// processor, so that the method is tested everywhere and the AVX-512 counter is compared with
// it where the processor has one.
#pragma once

#include <cstdint>

#include "model/seed_halves.h"

namespace lumaq {

// 256 chains of high halves, each advanced 256 draws a step.
inline constexpr std::uint32_t kHalvesStep = 256;
using StepHalves = SeedHalves<kHalvesStep, kHalvesStep>;

// The places of the low halves and the step's carries, one table for both counters.
extern const StepHalves kStepHalves;

// Among the `draws` generator states that follow `seed`, the number at or above `threshold`:
// the whole steps counted by high halves, the rest seed by seed. The counts of every other
// counter, at any size.
std::uint32_t CountAtOrAboveByHalves(std::uint32_t seed, std::uint32_t draws,
                                     std::uint32_t threshold);

}  // namespace lumaq
