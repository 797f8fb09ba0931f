// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/yearly_step.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

#include "model/memory_surface.h"
#include "model/population_draws.h"
#include "model/reset.h"
#include "test_table.h"

namespace lumaq {
namespace {

using Population = std::array<std::int32_t, kAgeClasses + 1>;

// The seed after `draws` calls of the generator.
std::uint32_t SeedAfter(std::uint32_t seed, int draws) {
  for (int i = 0; i < draws; ++i) seed = seed * 134775813u + 1u;
  return seed;
}

// A state with no risks and no births except those set by the test, and DeathRisk[15] = 1000
// as every reset leaves it.
ModelState PlainState() {
  ModelState m;
  m.Year = 1;
  m.DeathRisk[15] = 1000;
  return m;
}

// Worked out by tests/model/reference/simulation_reference.py (draw_order), which walks the
// classes as the loops do with its own generator: classes 3 (20 females, risk 500), 10 (15,
// risk 300) and 15 (4) from seed 42; calves for survivors in slots 4 (400) and 11 (700).
// 39 draws in the mortality loop, then one per survivor, 22. Drawing the births from slot 1
// up instead gives 15 calves from the same seed, so the count pins the order.
TEST(YearlyStepTest, DrawOrderAndCountsMatchTheReference) {
  ModelState m = PlainState();
  m.Pop[3] = 20;
  m.Pop[10] = 15;
  m.Pop[15] = 4;
  m.DeathRisk[3] = 500;
  m.DeathRisk[10] = 300;
  m.BirthChance[4] = 400;
  m.BirthChance[11] = 700;
  m.GeneratorSeed = 42;

  MortalityAndAgeing(m);
  EXPECT_EQ(m.GeneratorSeed, 4012048141u);
  EXPECT_EQ(m.GeneratorSeed, SeedAfter(42, 39));
  Births(m);
  EXPECT_EQ(m.GeneratorSeed, 3934228967u);
  EXPECT_EQ(m.GeneratorSeed, SeedAfter(42, 39 + 22));
  const Population expected = {13, 0, 0, 0, 11, 0, 0, 0, 0, 0, 0, 11, 0, 0, 0, 0, 0};
  EXPECT_EQ(m.Pop, expected);
}

TEST(YearlyStepTest, AYearThatStartsWithNoFemalesIsAnExtinction) {
  ModelState m = PlainState();
  m.GeneratorSeed = 7;
  m.GrowthSum = 5.5f;
  m.GrowthSumSq = 30.25f;
  m.Extinctions = 2;
  MemorySurface ui;

  EXPECT_TRUE(YearlyStep(m, ui));
  EXPECT_EQ(m.GeneratorSeed, 7u);  // no draws
  EXPECT_EQ(m.OldTotal, 0);
  EXPECT_EQ(m.NewTotal, 0);
  EXPECT_EQ(m.Extinctions, 3);
  EXPECT_EQ(ui.Text(Control::NewPopBox), "extinct");
  EXPECT_EQ(ui.Text(Control::YearGrowthBox), "extinct");
  EXPECT_EQ(m.GrowthSum, 5.5f);  // a growth of 0 was added
  EXPECT_EQ(m.GrowthSumSq, 30.25f);
  EXPECT_EQ(m.Year, 2);
  EXPECT_EQ(ui.Cell(0, 4), " 2");
}

TEST(YearlyStepTest, APopulationThatDiesOutDuringTheYear) {
  ModelState m = PlainState();
  m.Pop[15] = 3;
  m.GeneratorSeed = 11;
  MemorySurface ui;

  EXPECT_TRUE(YearlyStep(m, ui));
  EXPECT_EQ(m.GeneratorSeed, SeedAfter(11, 3));  // one draw each, no mothers left
  EXPECT_EQ(m.OldTotal, 3);
  EXPECT_EQ(ui.Text(Control::NewPopBox), "extinct");
  EXPECT_EQ(ui.Text(Control::YearGrowthBox), "-100%");
  EXPECT_EQ(m.Extinctions, 1);
  EXPECT_EQ(m.GrowthSum, -100.0f);
  EXPECT_EQ(m.GrowthSumSq, 10000.0f);
}

// No risk in class 0 and a calf for every survivor in slot 1 double class 0: 500,000 give
// exactly 1,000,000; one more female in class 1 (no calf in slot 2) gives 1,000,001.
TEST(YearlyStepTest, OneMillionGoesOnAndOneMoreEndsTheTrial) {
  struct Case {
    std::int32_t class1;
    const char* shown;
    bool ends;
  };
  for (const Case& c : {Case{0, "1000000", false}, Case{1, "> 1m ", true}}) {
    SCOPED_TRACE(c.shown);
    ModelState m = PlainState();
    m.Pop[0] = 500'000;
    m.Pop[1] = c.class1;
    m.BirthChance[1] = 1000;
    MemorySurface ui;
    EXPECT_EQ(YearlyStep(m, ui), c.ends);
    EXPECT_EQ(m.NewTotal, 1'000'000 + c.class1);
    EXPECT_EQ(ui.Text(Control::NewPopBox), c.shown);
    EXPECT_EQ(m.Pop[0], 500'000);
    EXPECT_EQ(m.Pop[1], 500'000);
    EXPECT_EQ(m.Pop[2], c.class1);
  }
}

TEST(YearlyStepTest, TheOldestClassAlwaysDiesWhateverTheTableSays) {
  ModelState m;
  MemorySurface ui;
  // Column 16 is age class 15: no risk, a calf for every mother, 50 females.
  testing::StartWithTable(m, ui, {.natural = {}, .added = {}, .births = {}, .females = {}});
  for (int r = 1; r <= 2; ++r) ui.SetCell(16, r, "0");
  ui.SetCell(16, 3, "100");
  ui.SetCell(16, 4, "50");
  ResetFromTable(m, ui);
  m.GeneratorSeed = 5;

  EXPECT_TRUE(YearlyStep(m, ui));
  EXPECT_EQ(m.GeneratorSeed, SeedAfter(5, 50));  // 50 deaths, no mother to draw for
  EXPECT_EQ(m.Pop, Population{});
  EXPECT_EQ(ui.Text(Control::NewPopBox), "extinct");
}

TEST(YearlyStepTest, ZeroRatesShiftEveryClassUpOneSlot) {
  ModelState m;
  MemorySurface ui;
  testing::StartWithTable(m, ui,
                          {.natural = {},
                           .added = {},
                           .births = {},
                           .females = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11",
                                       "12", "13", "14", "15", "16"}});
  m.GeneratorSeed = 1;

  EXPECT_FALSE(YearlyStep(m, ui));
  const Population shifted = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};
  EXPECT_EQ(m.Pop, shifted);
  // 136 females draw for survival, the 120 survivors for a calf.
  EXPECT_EQ(m.GeneratorSeed, SeedAfter(1, 136 + 120));
  EXPECT_EQ(m.OldTotal, 136);
  EXPECT_EQ(ui.Text(Control::NewPopBox), "120");
  EXPECT_EQ(ui.Text(Control::YearGrowthBox), "-11.8%");  // (120 / 136 - 1) * 100 = -11.76...
}

TEST(YearlyStepTest, ANegativeCountDrawsNothingAndDoesNotSurviveTheYear) {
  ModelState m = PlainState();
  m.Pop[2] = -5;
  m.Pop[3] = 4;
  m.GeneratorSeed = 3;
  MemorySurface ui;

  EXPECT_FALSE(YearlyStep(m, ui));
  EXPECT_EQ(m.OldTotal, -1);
  EXPECT_EQ(m.GeneratorSeed, SeedAfter(3, 4 + 4));
  const Population expected = {0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(m.Pop, expected);
  EXPECT_EQ(ui.Text(Control::NewPopBox), "4");
  EXPECT_EQ(ui.Text(Control::YearGrowthBox), "extinct");  // no growth from a start below 1
  EXPECT_EQ(m.GrowthSum, 0.0f);
}

TEST(YearlyStepTest, AStartTotalBeyond32BitsIsRefusedBeforeAnyDraw) {
  // A year can end with more than 2,147,483,647 females; stepping on from there would wrap.
  ModelState m = PlainState();
  m.Pop[1] = std::numeric_limits<std::int32_t>::max();
  m.Pop[2] = 5;
  m.GeneratorSeed = 9;
  const ModelState before = m;
  MemorySurface ui;

  EXPECT_THROW(YearlyStep(m, ui), ETotalOutOfRange);
  EXPECT_EQ(m.GeneratorSeed, 9u);
  EXPECT_EQ(m.Pop, before.Pop);
  EXPECT_EQ(m.Year, 1);
}

TEST(YearlyStepTest, CalvesThatCouldPass32BitsAreRefusedBeforeAnyDraw) {
  // The total fits, but 4,000,000,000 mothers could have more calves than a count holds.
  ModelState m = PlainState();
  m.Pop[0] = 2'000'000'000;
  m.Pop[1] = 2'000'000'000;
  m.Pop[2] = -2'000'000'000;
  m.BirthChance[1] = 1;  // calves of class 0
  m.BirthChance[2] = 1;  // calves of class 1
  m.GeneratorSeed = 9;
  const ModelState before = m;
  MemorySurface ui;

  try {
    YearlyStep(m, ui);
    ADD_FAILURE() << "no failure";
  } catch (const ETotalOutOfRange& e) {
    EXPECT_STREQ(e.what(), "Total of females is out of range");
  }
  EXPECT_EQ(m.GeneratorSeed, 9u);
  EXPECT_EQ(m.Pop, before.Pop);
}

// Only classes that can have calves count as mothers: with 2,000,000,000 females in each of
// classes 0 and 1 (and -2,000,000,000 in class 2) the calves could pass 32 bits only when both
// may have calves.
TEST(YearlyStepTest, OnlyClassesThatCanHaveCalvesCountAsMothers) {
  struct Case {
    const char* name;
    std::int32_t chance_of_class0;  // BirthChance[1]
    std::int32_t chance_of_class1;  // BirthChance[2]
    std::int32_t chance_of_class2;  // BirthChance[3]
    bool refused;
  };
  const Case kCases[] = {
      {"no calves at all", 0, 0, 0, false}, {"class 0 alone", 1, 0, 0, false},
      {"class 1 alone", 0, 1000, 0, false}, {"classes 0 and 2 (negative)", 1, 0, 1000, false},
      {"classes 0 and 1", 1, 1, 0, true},   {"all three", 1000, 1000, 1000, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ModelState m = PlainState();
    m.Pop[0] = 2'000'000'000;
    m.Pop[1] = 2'000'000'000;
    m.Pop[2] = -2'000'000'000;
    m.BirthChance[1] = c.chance_of_class0;
    m.BirthChance[2] = c.chance_of_class1;
    m.BirthChance[3] = c.chance_of_class2;
    MemorySurface ui;
    // The draws themselves are not the point: billions of them would take minutes.
    const YearDraws no_draws{[](ModelState&) {}, [](ModelState&) {}};
    if (c.refused)
      EXPECT_THROW(YearlyStep(m, ui, no_draws), ETotalOutOfRange);
    else
      EXPECT_NO_THROW(YearlyStep(m, ui, no_draws));
  }
}

TEST(YearlyStepTest, AnEndTotalBeyond32BitsIsShownAndMeasured) {
  ModelState m = PlainState();
  m.OldTotal = 2'000'000'000;
  m.Pop[0] = 2'000'000'000;
  m.Pop[1] = 2'000'000'000;
  MemorySurface ui;

  ShowNewTotal(m, ui);
  EXPECT_EQ(m.NewTotal, 4'000'000'000);
  EXPECT_EQ(ui.Text(Control::NewPopBox), "> 1m ");
  RecordYearGrowth(m, ui);
  EXPECT_EQ(ui.Text(Control::YearGrowthBox), "100%");
  EXPECT_EQ(m.GrowthSum, 100.0f);
}

// Some two billion years on, the counter wraps as a 32-bit integer, without undefined
// behaviour.
TEST(YearlyStepTest, TheYearCounterWrapsAsA32BitInteger) {
  ModelState m = PlainState();
  m.Year = std::numeric_limits<std::int32_t>::max();
  MemorySurface ui;
  YearlyStep(m, ui);
  EXPECT_EQ(m.Year, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(ui.Cell(0, 4), " -2147483648");
}

// From 3 to 4 females, with the sums at 0.1f and 1e7f: the growth 33.33...% is formed in
// extended and stored as a single, each sum likewise. Bit patterns from the reference script
// (growth_bits), which rounds every operation to 64 and then 24 bits by hand.
TEST(YearlyStepTest, GrowthAndSumsAreStoredAsSingles) {
  ModelState m = PlainState();
  m.OldTotal = 3;
  m.NewTotal = 4;
  m.GrowthSum = 0.1f;
  m.GrowthSumSq = 1e7f;
  MemorySurface ui;

  RecordYearGrowth(m, ui);
  EXPECT_EQ(ui.Text(Control::YearGrowthBox), "33.3%");
  EXPECT_EQ(m.GrowthSum, 0x1.0b7776p+5f);
  EXPECT_EQ(m.GrowthSumSq, 0x1.3135aep+23f);
}

}  // namespace
}  // namespace lumaq
