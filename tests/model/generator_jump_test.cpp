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

}  // namespace
}  // namespace lumaq
