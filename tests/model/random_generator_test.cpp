#include "model/random_generator.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace lumaq {
namespace {

// Golden sequences worked out by tests/model/reference/simulation_reference.py, which steps
// seed * 134775813 + 1 modulo 2^32 and takes (seed * n) >> 32 with Python's exact integers.
struct Golden {
  std::uint32_t start;
  std::array<std::uint32_t, 6> seeds;
  std::array<std::int32_t, 6> draws;  // RandomBelow(1000)
};
constexpr Golden kGolden[] = {
    {0, {1, 134775814, 3698175007, 870078620, 1172187917, 2884733762}, {0, 31, 861, 202, 272, 671}},
    {1,
     {134775814, 3698175007, 870078620, 1172187917, 2884733762, 1368768587},
     {31, 861, 202, 272, 671, 318}},
    {4294967295,
     {4160191484, 866343917, 2231304098, 567969323, 3754609368, 105731641},
     {968, 201, 519, 132, 874, 24}},
    {123456789,
     {2335298922, 1699992339, 1678830432, 145889505, 3478552678, 3658815999},
     {543, 395, 390, 33, 809, 851}},
};

TEST(RandomGeneratorTest, GoldenSequences) {
  for (const Golden& golden : kGolden) {
    SCOPED_TRACE(golden.start);
    ModelState m;
    m.GeneratorSeed = golden.start;
    for (std::size_t i = 0; i < golden.seeds.size(); ++i) {
      EXPECT_EQ(RandomBelow(m, 1000), golden.draws[i]) << "draw " << i;
      EXPECT_EQ(m.GeneratorSeed, golden.seeds[i]) << "draw " << i;
    }
  }
}

TEST(RandomGeneratorTest, TakesTheUpperHalfOfTheProductForAnyRange) {
  // From 0xDEADBEEF, by the same reference script.
  std::uint32_t seed = 0xDEADBEEF;
  EXPECT_EQ(RandomBelow(seed, 7), 2);
  EXPECT_EQ(RandomBelow(seed, 2147483647), 378552494);
}

TEST(RandomGeneratorTest, RandomizeFromClockTakesTheClocksValue) {
  ModelState m;
  m.GeneratorSeed = 99;
  RandomizeFromClock(m, [] { return 86'399'999u; });
  EXPECT_EQ(m.GeneratorSeed, 86'399'999u);
}

TEST(RandomGeneratorTest, TheTimeOfDayIsBelowOneDayOfMilliseconds) {
  EXPECT_LT(MillisecondsSinceMidnightUtc(), 86'400'000u);
}

}  // namespace
}  // namespace lumaq
