// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/random_generator.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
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

// Moments of the system clock with their times of day UTC worked out by hand (the epoch
// seconds from `date -u -d '2024-02-29 12:34:56' +%s` and the like).
TEST(RandomGeneratorTest, TimeOfDayIsMillisecondsSinceMidnightUtc) {
  using std::chrono::microseconds;
  using std::chrono::milliseconds;
  using std::chrono::seconds;
  struct Case {
    const char* when;
    std::chrono::system_clock::duration since_epoch;
    std::uint32_t milliseconds;
  };
  const Case kCases[] = {
      {"1970-01-01 00:00:00.000", seconds(0), 0},
      {"1970-01-01 00:00:00.000999", microseconds(999), 0},  // whole milliseconds only
      {"1970-01-01 23:59:59.999", milliseconds(86'399'999), 86'399'999},
      {"1970-01-02 00:00:00.000", seconds(86'400), 0},
      {"2024-02-29 12:34:56.789", seconds(1'709'210'096) + milliseconds(789), 45'296'789},
      {"2038-01-19 03:14:08.000", seconds(2'147'483'648), 11'648'000},
      {"1969-07-20 20:17:40.250", seconds(-14'182'940) + milliseconds(250), 73'060'250},
      {"1969-12-31 23:59:59.999999", microseconds(-1), 86'399'999},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.when);
    const std::chrono::system_clock::time_point now(c.since_epoch);
    EXPECT_EQ(MillisecondsSinceMidnightUtcAt(now), c.milliseconds);
  }
}

TEST(RandomGeneratorTest, TimeOfDayReadsTheSystemClock) {
  const auto before = MillisecondsSinceMidnightUtcAt(std::chrono::system_clock::now());
  const auto now = MillisecondsSinceMidnightUtc();
  const auto after = MillisecondsSinceMidnightUtcAt(std::chrono::system_clock::now());
  if (after < before) GTEST_SKIP() << "midnight UTC passed during the test";
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

}  // namespace
}  // namespace lumaq
