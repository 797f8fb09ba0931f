// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/batch_jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/shell_run.h"

namespace lumaq {
namespace {

TEST(BatchJobsTest, ScenarioSummaryNames) {
  EXPECT_EQ(ScenarioSummaryName("out.json", 3), "out_3.json");
  EXPECT_EQ(ScenarioSummaryName("runs/out", 12), "runs/out_12");
  EXPECT_EQ(ScenarioSummaryName(".json", 1), ".json_1");
  EXPECT_EQ(ScenarioSummaryName(std::nullopt, 2), "scenario_2.json");
}

// Every argument comes back whole from a POSIX shell: blanks and quotes are quoted.
TEST(BatchJobsTest, LinesQuoteWhatAShellWouldSplit) {
  BatchOptions options;
  options.file = "/data/my herd.lmq";
  options.years = "50";
  options.trials = "1 000";
  options.seed = 42;
  options.threshold = 10;
  options.sets = {ParseTableSetting("females:3= 9x'")};
  options.sweep.parameters = {ParseSweepValues("added:0-14=0,2.5")};
  options.summary = "out.json";
  EXPECT_EQ(JobLines("/opt/lumaq-batch", options),
            "/opt/lumaq-batch --quiet --years 50 --trials '1 000' --presses 1 --seed 42 "
            "--threshold 10 --set 'females:3= 9x'\\''' --sweep added:0-14=0,2.5 --scenario 1 "
            "--summary out_1.json -- '/data/my herd.lmq'\n"
            "/opt/lumaq-batch --quiet --years 50 --trials '1 000' --presses 1 --seed 42 "
            "--threshold 10 --set 'females:3= 9x'\\''' --sweep added:0-14=0,2.5 --scenario 2 "
            "--summary out_2.json -- '/data/my herd.lmq'\n");
}

// A line break in an argument (a table's name may hold one) keeps each job on one line, and the
// shell gives the argument back whole; one that ends in a line break is refused.
TEST(BatchJobsTest, ALineBreakStaysInItsLine) {
  BatchOptions options;
  options.file = "/data/herd\nfile \\n 50% 'x'.lmq";
  options.seed = 1;
  options.sweep.parameters = {ParseSweepValues("added:0=0,1,2")};
  const std::string lines = JobLines("lumaq-batch", options);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3) << lines;
  // The last word of a line, as a POSIX shell reads it.
  const std::string line = lines.substr(0, lines.find('\n'));
  const std::string script = "set -- " + line + "; shift $(($# - 1)); printf '%s' \"$1\"";
  std::FILE* shell = popen(("sh -c " + testing::Quote(script)).c_str(), "r");
  ASSERT_NE(shell, nullptr);
  std::string word;
  for (int c; (c = std::fgetc(shell)) != EOF;) word += static_cast<char>(c);
  EXPECT_EQ(pclose(shell), 0);
  EXPECT_EQ(word, options.file);
  options.file = "/data/herd.lmq\n";
  EXPECT_THROW(JobLines("lumaq-batch", options), EUsage);
}

}  // namespace
}  // namespace lumaq
