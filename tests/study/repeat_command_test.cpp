// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command a report of the window gives to repeat its run, and the runs none repeats.
#include "study/repeat_command.h"

#include <gtest/gtest.h>

namespace lumaq {
namespace {

// Builds a run whose every table cell holds "5", so a copy of its table matches it until a test
// edits single cells.
LastRun RunOf(std::vector<std::uint32_t> seeds, std::int32_t trials, std::int32_t years,
              std::string file) {
  LastRun run;
  run.seeds = std::move(seeds);
  run.record.trials = trials;
  run.record.years = years;
  run.file = std::move(file);
  for (auto& row : run.table) row.fill("5");
  return run;
}

TEST(RepeatCommand, NamesTheFileYearsTrialsSeedAndTheCellsThatDiffer) {
  const LastRun run = RunOf({4242}, 300, 40, "/data/herd one.lmq");
  TableTexts file = run.table;
  // With the file's cells equal to the run's, no --set appears, and the path stays one argument
  // though it holds a space.
  EXPECT_EQ(RepeatCommandOf(run, file).arguments,
            (std::vector<std::string>{"lumaq-batch", "--trials", "300", "--years", "40", "--seed",
                                      "4242", "/data/herd one.lmq"}));
  // The file holds other cells now: the run's are typed, row by row and class by class.
  file[1][2] = "17";
  // An emptied cell counts as differing too, and still gets the run's value back.
  file[3][15] = "";
  file[0][0] = "7";
  // The edits were made out of order, yet the --set pairs come out in row order: row 0 is natural,
  // row 1 added, row 3 females, each naming the run's "5", not the file's value.
  const RepeatCommand command = RepeatCommandOf(run, file);
  EXPECT_EQ(command.arguments,
            (std::vector<std::string>{"lumaq-batch", "--trials", "300", "--years", "40", "--seed",
                                      "4242", "--set", "natural:0=5", "--set", "added:2=5", "--set",
                                      "females:15=5", "/data/herd one.lmq"}));
  // A command that repeats the run leaves why_not empty.
  EXPECT_EQ(command.why_not, "");
}

TEST(RepeatCommand, SaysWhyNoCommandRepeatsTheRun) {
  struct Case {
    LastRun run;
    bool file_loads;
    const char* why;
  } cases[] = {
      {RunOf({7}, 4, 3, ""), true,
       "The table was typed in the window and not saved: save the table as it is shown here, "
       "and lumaq-batch --trials 4 --years 3 --seed 7 FILE repeats the run from that file."},
      {RunOf({7}, 4, 3, "/gone.lmq"), false,
       "The table file no longer loads: save the table as it is shown here, and lumaq-batch "
       "--trials 4 --years 3 --seed 7 FILE repeats the run from that file."},
      {RunOf({11, 500, 12}, 1, 9, "/data/herd.lmq"), true,
       "This run joins 3 presses of one trial, each seeded from the clock (seeds 11, 500, 12); "
       "lumaq-batch seeds its presses one after another, so no one command repeats them all."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A file that no longer loads is passed as nullopt; an empty file path stands for a table
    // never saved.
    const RepeatCommand command =
        RepeatCommandOf(c.run, c.file_loads ? std::optional(c.run.table) : std::nullopt);
    // Whenever a reason is given, no arguments come with it.
    EXPECT_TRUE(command.arguments.empty());
    EXPECT_EQ(command.why_not, c.why);
  }
}

}  // namespace
}  // namespace lumaq
