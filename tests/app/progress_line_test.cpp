// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The progress line, driven by a clock the test sets.
#include "app/progress_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumaq {
namespace {

struct Harness {
  double now = 100;
  std::vector<std::string> written;
  ProgressLine line{[this](const std::string& text) { written.push_back(text); }, 2,
                    [this] { return now; }};
};

TEST(ProgressLineTest, AQuickRunShowsNothing) {
  Harness h;
  h.line.PressStarted({.seed = 1, .trials = 10, .years = 5});
  for (int t = 1; t <= 10; ++t) {
    h.now += 0.05;
    h.line.TrialEnded(t, 5, TrialEnd::AllYearsDone);
  }
  h.line.Finish();
  EXPECT_TRUE(h.written.empty());
}

// After a second: trials done, rate and time left, redrawn in place; wiped at the end.
TEST(ProgressLineTest, ALongRunShowsItsProgressAndWipesIt) {
  Harness h;
  h.line.PressStarted({.seed = 1, .trials = 10, .years = 5});
  h.now += 0.5;
  h.line.TrialEnded(1, 5, TrialEnd::Extinct);
  EXPECT_TRUE(h.written.empty());
  h.now += 0.5;  // 2 trials in 1 s; 20 trials over both presses: 18 left at 2 a second
  h.line.TrialEnded(2, 5, TrialEnd::AllYearsDone);
  ASSERT_EQ(h.written.size(), 1u);
  EXPECT_EQ(h.written[0],
            "\rlumaq-batch: press 1 of 2, trial 2 of 10, year 0 of 5, 2 trials/s, about 9 s "
            "left\033[K");
  h.now += 0.1;  // too soon to draw again
  h.line.TrialEnded(3, 5, TrialEnd::AllYearsDone);
  EXPECT_EQ(h.written.size(), 1u);
  h.line.Finish();
  ASSERT_EQ(h.written.size(), 2u);
  EXPECT_EQ(h.written[1], "\r\033[K");
}

// Within one long trial the years move the line on.
TEST(ProgressLineTest, ALongTrialShowsItsYear) {
  Harness h;
  ModelState m;
  h.line.PressStarted({.seed = 1, .trials = 1, .years = 100000});
  for (int year = 1; year <= 8192; ++year) {
    h.now += 0.001;
    h.line.YearEnded(1, year, m);
  }
  ASSERT_FALSE(h.written.empty());
  EXPECT_EQ(h.written.back(),
            "\rlumaq-batch: press 1 of 2, trial 1 of 1, year 8192 of 100000\033[K");
}

}  // namespace
}  // namespace lumaq
