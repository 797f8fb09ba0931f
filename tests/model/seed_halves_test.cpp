// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/seed_halves.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "draw_test_seed.h"
#include "model/generator_jump.h"

namespace lumaq {
namespace {

constexpr auto kHalves = SeedHalves<256, 8>::Make();

// The low halves' order is a cycle through every 16-bit value, and a jump of 256 draws moves a
// low half 256 places on in it.
TEST(SeedHalvesTest, TheLowHalvesPassThroughEveryValueInOneOrder) {
  std::vector<bool> placed(1u << 16, false);
  for (std::uint32_t low = 0; low < (1u << 16); ++low) {
    ASSERT_FALSE(placed[kHalves.Place[low]]) << "low half " << low;
    placed[kHalves.Place[low]] = true;
    const std::uint32_t jumped = JumpSeed(low, 256) & 0xFFFFu;
    ASSERT_EQ(kHalves.Place[jumped], (kHalves.Place[low] + 256u) & 0xFFFFu) << "low half " << low;
  }
  EXPECT_EQ(kHalves.Place[0], 0);
  EXPECT_EQ(kHalves.Place[1], 1);  // 0 × 0x8405 + 1
}

// For every low half, with random high halves: the high half 256 draws on is the high half
// times the jump's multiplier plus the carry read at the low half's place.
TEST(SeedHalvesTest, HighHalfAfterAJumpFollowsFromTheHighHalfAndTheCarry) {
  const unsigned test_seed = DrawTestSeed();
  SCOPED_TRACE(testing::Message() << "random test seed " << test_seed);
  std::mt19937 random(test_seed);
  for (std::uint32_t low = 0; low < (1u << 16); ++low) {
    const std::uint32_t high = random() & 0xFFFFu;
    const std::uint32_t seed = high << 16 | low;
    const std::uint32_t expected = JumpSeed(seed, 256) >> 16;
    const std::uint32_t carry = kHalves.Carry[kHalves.Place[low]];
    ASSERT_EQ((high * kHalves.kHighMultiplier + carry) & 0xFFFFu, expected) << "seed " << seed;
  }
  // The table's last entries repeat its first.
  for (std::size_t q = 0; q < 8; ++q) EXPECT_EQ(kHalves.Carry[65536 + q], kHalves.Carry[q]);
}

}  // namespace
}  // namespace lumaq
