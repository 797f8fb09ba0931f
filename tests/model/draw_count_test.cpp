#include "model/draw_count.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

#include "model/draw_count_lanes.h"
#include "model/draw_reference.h"

namespace lumaq {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The draw RandomBelow(1000) made when the generator has just reached `seed`.
std::int32_t DrawAt(std::uint32_t seed) {
  return static_cast<std::int32_t>((std::uint64_t{seed} * 1000u) >> 32);
}

// The reference count of seeds at or above a threshold among the next `draws` states.
std::uint32_t ReferenceAtOrAbove(std::uint32_t seed, std::uint32_t draws, std::uint32_t threshold) {
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; i < draws; ++i) {
    seed = seed * 134775813u + 1u;
    if (seed >= threshold) ++count;
  }
  return count;
}

// ceil(d × 2^32 / 1000), worked out with Python's integers: -(-d * 2**32 // 1000).
TEST(DrawThresholdTest, KnownThresholds) {
  const struct {
    std::int32_t per_mille;
    std::uint32_t threshold;
  } cases[] = {
      {1, 4294968u}, {2, 8589935u}, {250, 1073741824u}, {500, 2147483648u}, {999, 4290672329u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.per_mille);
    EXPECT_EQ(DrawThreshold(c.per_mille), c.threshold);
  }
}

// A draw grows with the seed, so the threshold is right for a rate exactly when the seed just
// below it draws less than the rate and the threshold itself draws at least the rate.
TEST(DrawThresholdTest, DrawAtLeastRateExactlyFromTheThresholdOnForEveryRate) {
  std::uint32_t previous = 0;
  for (std::int32_t d = 1; d <= 999; ++d) {
    SCOPED_TRACE(d);
    const std::uint32_t t = DrawThreshold(d);
    ASSERT_GT(t, previous);
    EXPECT_LT(DrawAt(t - 1), d);
    EXPECT_GE(DrawAt(t), d);
    EXPECT_LT(DrawAt(t - 2), d);
    EXPECT_GE(DrawAt(t + 1), d);
    EXPECT_EQ(DrawAt(t), d);  // no rate is skipped: the first seed drawing d or more draws d
    previous = t;
  }
  EXPECT_EQ(DrawAt(0), 0);
  EXPECT_EQ(DrawAt(DrawThreshold(1) - 1), 0);
  EXPECT_EQ(DrawAt(0xFFFFFFFFu), 999);  // no seed draws 1000: a risk of 1000 kills every female
}

struct Loop {
  const char* name;
  std::uint32_t (*count)(std::uint32_t, std::uint32_t, std::uint32_t);
};

void PrintTo(const Loop& loop, std::ostream* os) { *os << loop.name; }

class CountLoopTest : public testing::TestWithParam<Loop> {
 protected:
  void SetUp() override {
    if (GetParam().count == CountAtOrAboveAvx2 && !Avx2Available())
      GTEST_SKIP() << "this processor has no AVX2";
  }
};

TEST_P(CountLoopTest, EveryCountUpToSeventyAndAroundTheBlockSizes) {
  std::vector<std::uint32_t> sizes;
  for (std::uint32_t n = 0; n <= 70; ++n) sizes.push_back(n);
  for (std::uint32_t n : {127u, 128u, 129u, 191u, 192u, 193u, 511u, 512u, 513u, 4095u, 100003u})
    sizes.push_back(n);
  const std::uint32_t thresholds[] = {
      0,           1,           DrawThreshold(1),   DrawThreshold(100), 0x7FFFFFFFu,
      0x80000000u, 0x80000001u, DrawThreshold(999), 0xFFFFFFFFu};
  for (std::uint32_t seed : {0u, 1u, 0x80000000u, 0xFFFFFFFFu, 3141592653u})
    for (std::uint32_t threshold : thresholds)
      for (std::uint32_t n : sizes)
        ASSERT_EQ(GetParam().count(seed, n, threshold), ReferenceAtOrAbove(seed, n, threshold))
            << "seed " << seed << ", threshold " << threshold << ", " << n << " draws";
}

TEST_P(CountLoopTest, RandomSeedsCountsAndThresholds) {
  const unsigned test_seed = 7001;
  SCOPED_TRACE(testing::Message() << "random test seed " << test_seed);
  std::mt19937 random(test_seed);
  for (int i = 0; i < 3000; ++i) {
    const std::uint32_t seed = random();
    const std::uint32_t threshold = random();
    const std::uint32_t n = i % 10 == 0 ? random() % 20000 : random() % 300;
    ASSERT_EQ(GetParam().count(seed, n, threshold), ReferenceAtOrAbove(seed, n, threshold))
        << "seed " << seed << ", threshold " << threshold << ", " << n << " draws";
  }
}

INSTANTIATE_TEST_SUITE_P(BothLoops, CountLoopTest,
                         testing::Values(Loop{"Portable", CountAtOrAbovePortable},
                                         Loop{"Avx2", CountAtOrAboveAvx2}),
                         [](const testing::TestParamInfo<Loop>& info) { return info.param.name; });

TEST(CountSeedsAtOrAboveTest, SplitCountsMatchTheSingleDraws) {
  for (std::uint32_t n : {kSplitDraws - 1, kSplitDraws, kSplitDraws + 1001}) {
    SCOPED_TRACE(n);
    const std::uint32_t threshold = DrawThreshold(437);
    EXPECT_EQ(CountSeedsAtOrAbove(987654321u, n, threshold),
              ReferenceAtOrAbove(987654321u, n, threshold));
  }
}

// One class's draws through the counters and through the per-female loops; the counts and the
// seeds afterwards must be the same.
void ExpectSameAsReference(std::uint32_t seed, std::int32_t n, std::int32_t rate) {
  std::uint32_t fast_seed = seed;
  std::uint32_t reference_seed = seed;
  ASSERT_EQ(CountSurvivors(fast_seed, n, rate), reference::Survivors(reference_seed, n, rate))
      << "survivors: seed " << seed << ", " << n << " females, risk " << rate;
  ASSERT_EQ(fast_seed, reference_seed) << "seed after survivors of " << n << ", risk " << rate;
  ASSERT_EQ(CountBirths(fast_seed, n, rate), reference::Births(reference_seed, n, rate))
      << "births: seed " << seed << ", " << n << " mothers, chance " << rate;
  ASSERT_EQ(fast_seed, reference_seed) << "seed after births of " << n << ", chance " << rate;
}

TEST(CountSurvivorsAndBirthsTest, EdgeCountsAndRates) {
  const std::int32_t counts[] = {kMin, -1000, -1, 0, 1, 7, 8, 9, 63, 64, 65, 1000};
  const std::int32_t rates[] = {kMin, -100, -1, 0, 1, 500, 999, 1000, 1001, 1500, kMax};
  for (std::int32_t n : counts)
    for (std::int32_t rate : rates)
      for (std::uint32_t seed : {0u, 0xFFFFFFFFu, 55555u}) ExpectSameAsReference(seed, n, rate);
}

TEST(CountSurvivorsAndBirthsTest, NoDrawsForNoFemales) {
  for (std::int32_t n : {kMin, -5, 0}) {
    SCOPED_TRACE(n);
    std::uint32_t seed = 42;
    EXPECT_EQ(CountSurvivors(seed, n, 100), 0);
    EXPECT_EQ(CountBirths(seed, n, 2000), 0);
    EXPECT_EQ(seed, 42u);
  }
}

TEST(CountSurvivorsAndBirthsTest, CertainOutcomesStillConsumeTheDraws) {
  std::uint32_t seed = 9;
  std::uint32_t reference_seed = 9;
  EXPECT_EQ(CountSurvivors(seed, 50, 0), 50);
  EXPECT_EQ(CountSurvivors(seed, 30, 1000), 0);
  EXPECT_EQ(CountBirths(seed, 20, 1000), 20);
  EXPECT_EQ(CountBirths(seed, 10, 0), 0);
  for (int i = 0; i < 110; ++i) reference::Draw(reference_seed);
  EXPECT_EQ(seed, reference_seed);
}

TEST(CountSurvivorsAndBirthsTest, RandomClassesMatchThePerFemaleLoops) {
  const unsigned test_seed = 424242;
  SCOPED_TRACE(testing::Message() << "random test seed " << test_seed);
  std::mt19937 random(test_seed);
  std::uniform_int_distribution<std::int32_t> small_count(0, 70);
  std::uniform_int_distribution<std::int32_t> large_count(71, 200000);
  std::uniform_int_distribution<std::int32_t> negative_count(kMin, -1);
  std::uniform_int_distribution<std::int32_t> usual_rate(0, 1000);
  std::uniform_int_distribution<std::int32_t> wide_rate(-3000, 4000);
  std::uniform_int_distribution<std::int32_t> any_rate(kMin, kMax);
  for (int i = 0; i < 4000; ++i) {
    const std::uint32_t seed = random();
    const int kind = i % 10;
    const std::int32_t n = kind < 6   ? small_count(random)
                           : kind < 9 ? large_count(random) / (kind == 6 ? 100 : 1)
                                      : negative_count(random);
    const int rate_kind = (i / 10) % 4;
    const std::int32_t rate = rate_kind < 2   ? usual_rate(random)
                              : rate_kind < 3 ? wide_rate(random)
                                              : any_rate(random);
    ExpectSameAsReference(seed, n, rate);
    if (HasFatalFailure()) return;
  }
}

TEST(CountSurvivorsAndBirthsTest, ClassLargeEnoughToSplitMatchesThePerFemaleLoops) {
  ExpectSameAsReference(123u, static_cast<std::int32_t>(kSplitDraws + 77), 103);
}

}  // namespace
}  // namespace lumaq
