// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Short runs of draws, as a small herd's year: classes of few draws one after the other, counted
// from one table of jumps so that no class costs a jump or a counter started of its own.
#pragma once

#include <cstdint>
#include <span>

namespace lumaq {

// The most draws of a short run.
inline constexpr std::uint32_t kShortRunDraws = 1024;

// Classes of draws[i] draws one after the other from `seed`, at most kShortRunDraws in all,
// and each class's threshold: sets at_or_above[i] to the number of its draws' seeds at or above
// thresholds[i]. The seed is not advanced. With the AVX-512 counter; elsewhere class by class
// with the portable loop.
void CountShortRunAvx512(std::uint32_t seed, std::span<const std::uint32_t> draws,
                         const std::uint32_t* thresholds, std::uint32_t* at_or_above);

}  // namespace lumaq
