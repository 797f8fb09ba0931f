// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The seed drawn for a command without --seed.
#include "app/command_seed.h"

#include <gtest/gtest.h>

#include <set>

namespace lumaq {
namespace {

// Calls in one moment of one process differ (the system's random bytes): 2^-32 a pair to fail.
TEST(CommandSeedTest, CallsDiffer) {
  std::set<std::uint32_t> seeds;
  for (int i = 0; i < 8; ++i) seeds.insert(CommandSeed());
  EXPECT_EQ(seeds.size(), 8u);
}

// Without random bytes, processes started in the same nanosecond still differ by their id, and
// one nanosecond apart by the clock: every single bit of either source changes the seed.
TEST(CommandSeedTest, EveryBitOfEachSourceChangesTheSeed) {
  const std::uint64_t clock = 1'797'000'000'123'456'789ULL;
  const std::uint64_t pid = 4242;
  const std::uint32_t base = MixSeed(0, clock, pid);
  for (int bit = 0; bit < 64; ++bit) {
    SCOPED_TRACE(bit);
    const std::uint64_t flip = std::uint64_t{1} << bit;
    EXPECT_NE(MixSeed(flip, clock, pid), base);
    EXPECT_NE(MixSeed(0, clock ^ flip, pid), base);
    EXPECT_NE(MixSeed(0, clock, pid ^ flip), base);
  }
}

}  // namespace
}  // namespace lumaq
