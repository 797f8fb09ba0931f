// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Two threads sharing a run of classes by position: each takes the next piece no thread has
// taken yet, half of what is left (but no less than kLeastPiece), and counts it. The first
// taker gets half at once and the other ever smaller pieces of the rest, so that both end at
// about the same time with few pieces taken; a thread that comes late, or not at all, leaves
// its pieces to the other. Each thread keeps its counts apart until the end.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <span>

#include "model/draw_count_lanes.h"

namespace lumaq {

inline constexpr std::uint64_t kLeastPiece = 8192;

// Counts pieces of positions from `taken` up to `known` until none is left; returns the draws
// it counted.
inline std::uint64_t CountPieces(std::atomic<std::uint64_t>& taken, std::uint64_t known,
                                 PositionsLoop count, std::uint32_t seed,
                                 std::span<const ClassDraws> classes, std::uint32_t* at_or_above) {
  std::uint64_t counted = 0;
  std::uint64_t begin = taken.load(std::memory_order_relaxed);
  while (begin < known) {
    const std::uint64_t left = known - begin;
    const std::uint64_t end = begin + std::min(left, std::max(left / 2, kLeastPiece));
    if (taken.compare_exchange_weak(begin, end, std::memory_order_relaxed)) {
      count(seed, classes, begin, end, at_or_above);
      counted += end - begin;
      begin = end;
    }
  }
  return counted;
}

}  // namespace lumaq
