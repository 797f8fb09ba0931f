// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/generator_jump.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace lumaq {
namespace {

// The seeds of the first eight draws from seed 0, and the seed after 1,000,000 draws from two
// seeds, computed with Python's arbitrary-precision integers: s = (s * 134775813 + 1) % 2**32.
TEST(GeneratorJumpTest, GoldenSeedsFromSeedZero) {
  const std::uint32_t golden[] = {1,          134775814,  3698175007, 870078620,
                                  1172187917, 2884733762, 1368768587, 694906232};
  std::uint32_t seed = 0;
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    seed = NextSeed(seed);
    EXPECT_EQ(seed, golden[i]);
    EXPECT_EQ(JumpSeed(0, i + 1), golden[i]);
  }
  EXPECT_EQ(JumpSeed(0, 1000000), 2930247104u);
  EXPECT_EQ(JumpSeed(123456789, 1000000), 1406383573u);
}

TEST(GeneratorJumpTest, JumpEqualsSingleDrawsForEveryCountUpToThousands) {
  for (std::uint32_t start : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 2024u}) {
    std::uint32_t seed = start;
    for (std::uint64_t k = 0; k <= 5000; ++k) {
      if (JumpSeed(start, k) != seed) {
        ADD_FAILURE() << "start " << start << ", " << k << " draws";
        break;
      }
      seed = NextSeed(seed);
    }
  }
}

TEST(GeneratorJumpTest, TheGeneratorRepeatsAfterTwoToThe32Draws) {
  constexpr std::uint64_t kPeriod = std::uint64_t{1} << 32;
  EXPECT_EQ(JumpOf(kPeriod), GeneratorJump{});
  EXPECT_EQ(JumpOf(kPeriod + 12345), JumpOf(12345));
  // One draw short of the period undoes a draw.
  for (std::uint32_t seed : {0u, 1u, 77u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(seed);
    EXPECT_EQ(JumpSeed(NextSeed(seed), kPeriod - 1), seed);
  }
}

TEST(GeneratorJumpTest, JumpsComposeAcrossRandomCounts) {
  const unsigned test_seed = 20240607;
  SCOPED_TRACE(testing::Message() << "random test seed " << test_seed);
  std::mt19937_64 random(test_seed);
  for (int i = 0; i < 1000; ++i) {
    const std::uint64_t a = random() >> 31;
    const std::uint64_t b = random() >> 31;
    const auto seed = static_cast<std::uint32_t>(random());
    EXPECT_EQ(JumpSeed(JumpSeed(seed, a), b), JumpSeed(seed, a + b)) << a << " + " << b;
    EXPECT_EQ(JumpOf(a).Multiplier % 2, 1u) << a;
  }
}

// The jump by table against the jump by repeated squaring, at the borders of the table's bytes
// (where one byte wraps into the next) and across the whole 32-bit range.
TEST(GeneratorJumpTest, TableJumpsMatchRepeatedSquaringAtEveryByteBorder) {
  std::uint64_t counts[] = {0,
                            1,
                            255,
                            256,
                            257,
                            65535,
                            65536,
                            65537,
                            0xFFFFFF,
                            0x1000000,
                            0x1000001,
                            0x7FFFFFFF,
                            0x80000000,
                            0xFFFFFFFF,
                            0x100000000,
                            0x1FFFFFFFF,
                            0x0123456789ABCDEF};
  for (std::uint64_t k : counts)
    for (std::uint32_t seed : {0u, 1u, 0x80000000u, 0xFFFFFFFFu, 2718281828u}) {
      SCOPED_TRACE(testing::Message() << k << " draws from " << seed);
      EXPECT_EQ(JumpSeed(seed, k), JumpOf(k).Apply(seed));
    }
  // Squaring itself, checked against single draws over a count that sets all four bytes.
  std::uint32_t seed = 99;
  for (std::uint32_t i = 0; i < 0x01010101u; ++i) seed = NextSeed(seed);
  EXPECT_EQ(JumpOf(0x01010101u).Apply(99), seed);
  EXPECT_EQ(JumpSeed(99, 0x01010101u), seed);
}

}  // namespace
}  // namespace lumaq
