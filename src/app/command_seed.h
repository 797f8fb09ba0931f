// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The seed of a lumaq-batch command given without --seed. Press k of the command (from 0)
// starts from seed + k modulo 2^32, the rule --seed follows, so the recorded seed repeats every
// press of the command.
#pragma once

#include <cstdint>

namespace lumaq {

// One seed for the whole command: the system's random bytes (getrandom), mixed with the
// nanoseconds of the clock and the process id, so that presses of one command and processes
// started in the same moment get different seeds even where the system has no random bytes.
std::uint32_t CommandSeed();

// The mix of CommandSeed: a SplitMix64 finaliser over the three sources, folded to 32 bits;
// each bit of each source changes about half the bits of the result.
std::uint32_t MixSeed(std::uint64_t random, std::uint64_t clock_ns, std::uint64_t pid);

}  // namespace lumaq
