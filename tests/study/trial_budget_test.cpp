// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The room the recorders keep whole trials in: taken at a trial's start for all its years and
// year 0, refused whole when short, given back for the years not run or for a dropped trial.
#include "study/trial_budget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace lumaq {
namespace {

TEST(TrialBudgetTest, ATrialTakesItsYearsAndYearZeroOrNothing) {
  TrialBudget budget(10);
  EXPECT_FALSE(budget.Take(10));  // 11 values
  EXPECT_EQ(budget.Left(), 10);
  EXPECT_TRUE(budget.Take(9));  // exactly what is left
  EXPECT_EQ(budget.Left(), 0);
  EXPECT_FALSE(budget.Take(0));  // year 0 alone needs room too
  EXPECT_EQ(budget.Left(), 0);
}

TEST(TrialBudgetTest, TheYearsNotRunAndDroppedTrialsComeBack) {
  struct Case {
    const char* name;
    std::int32_t years, run;
    bool dropped;
    std::int64_t left;  // of 100 afterwards
  };
  const Case cases[] = {
      {"all years run", 9, 9, false, 90},
      {"died out in year 3", 9, 3, false, 96},
      {"dropped after year 4", 9, 4, true, 100},
      {"passed the cap in year 1", 9, 1, false, 98},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrialBudget budget(100);
    ASSERT_TRUE(budget.Take(c.years));
    EXPECT_EQ(budget.Left(), 100 - (c.years + 1));
    if (c.dropped)
      budget.Dropped(c.years);
    else
      budget.Ended(c.years, c.run);
    EXPECT_EQ(budget.Left(), c.left);
  }
}

// The largest count of years a press can ask for fits the arithmetic.
TEST(TrialBudgetTest, TheLargestTrialIsCountedWithoutWrapping) {
  const std::int32_t most = std::numeric_limits<std::int32_t>::max();
  TrialBudget small(1'000);
  EXPECT_FALSE(small.Take(most));
  TrialBudget large(std::int64_t{most} + 1);
  ASSERT_TRUE(large.Take(most));
  EXPECT_EQ(large.Left(), 0);
  large.Ended(most, 5);
  EXPECT_EQ(large.Left(), std::int64_t{most} - 5);
}

}  // namespace
}  // namespace lumaq
