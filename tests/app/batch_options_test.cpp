// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/batch_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumaq {
namespace {

using Args = std::vector<std::string>;

// With only a file name, years and trials stay texts of "1", presses is the number 1, and seed and
// save are unset.
TEST(BatchOptionsTest, DefaultsAreOneYearOneTrialOnePress) {
  const BatchOptions options = ParseBatchOptions({"a.lmq"});
  EXPECT_EQ(options.years, "1");
  EXPECT_EQ(options.trials, "1");
  EXPECT_EQ(options.presses, 1u);
  EXPECT_FALSE(options.seed.has_value());
  EXPECT_FALSE(options.save.has_value());
  EXPECT_FALSE(options.json);
  EXPECT_EQ(options.file, "a.lmq");
}

// Each option is given once as a separate value and once as "--name=value". The second form names
// the file first, so the file's place among the options does not matter.
TEST(BatchOptionsTest, EveryOptionInBothForms) {
  for (const Args& args : {Args{"--years", "5", "--trials", "-3", "--presses", "7", "--seed",
                                "4294967295", "--save", "out.lmq", "--json", "in.lmq"},
                           Args{"in.lmq", "--years=5", "--trials=-3", "--presses=7",
                                "--seed=4294967295", "--save=out.lmq", "--json"}}) {
    // The first argument tells the two forms apart in a failure: "--years" for the first, "in.lmq"
    // for the second.
    SCOPED_TRACE(args[0]);
    const BatchOptions options = ParseBatchOptions(args);
    EXPECT_EQ(options.years, "5");
    EXPECT_EQ(options.trials, "-3");  // the box's text, read later as the window reads it
    EXPECT_EQ(options.presses, 7u);
    // 4294967295 is 2^32 - 1, the largest seed accepted; 4294967296 is refused in
    // BadArgumentsAreUsageErrors.
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_EQ(options.save, "out.lmq");
    EXPECT_TRUE(options.json);
    EXPECT_EQ(options.file, "in.lmq");
  }
}

// Blanks and an empty text are kept unchanged, with no trimming or checking at parse time.
TEST(BatchOptionsTest, BoxTextsAreTakenAsTheyAre) {
  const BatchOptions options = ParseBatchOptions({"--years", " 12 ", "--trials", "", "f"});
  EXPECT_EQ(options.years, " 12 ");
  EXPECT_EQ(options.trials, "");
}

// After "--", every argument is the file, even one that looks like an option.
TEST(BatchOptionsTest, DoubleDashEndsTheOptions) {
  EXPECT_EQ(ParseBatchOptions({"--", "--json"}).file, "--json");
  EXPECT_EQ(ParseBatchOptions({"--json", "--", "-x.lmq"}).file, "-x.lmq");
}

// No file is given here, yet no EUsage is raised; a lone "--json" is refused for lacking one.
TEST(BatchOptionsTest, HelpAndVersionNeedNoFile) {
  EXPECT_TRUE(ParseBatchOptions({"--help"}).help);
  EXPECT_TRUE(ParseBatchOptions({"-h"}).help);
  EXPECT_TRUE(ParseBatchOptions({"--version"}).version);
}

// "-" serves both as the summary's value and as the file. A threshold of 2147483647 (2^31 - 1) is
// accepted; one more is refused below.
TEST(BatchOptionsTest, StudyOptionsInBothForms) {
  for (const Args& args :
       {Args{"--trajectories", "t.csv", "--summary", "-", "--threshold", "2147483647", "--quiet",
             "-"},
        Args{"-", "--trajectories=t.csv", "--summary=-", "--threshold=2147483647", "--quiet"}}) {
    SCOPED_TRACE(args[0]);
    const BatchOptions options = ParseBatchOptions(args);
    EXPECT_EQ(options.trajectories, "t.csv");
    EXPECT_EQ(options.summary, "-");
    EXPECT_EQ(options.threshold, 2147483647);
    EXPECT_TRUE(options.quiet);
    EXPECT_EQ(options.file, "-");  // standard input
  }
  const BatchOptions plain = ParseBatchOptions({"a.lmq"});
  // Without these options, the optional trajectories, summary and threshold are all unset and
  // quiet is false.
  EXPECT_FALSE(plain.trajectories || plain.summary || plain.threshold || plain.quiet);
}

// A value that starts with "-" is still the option's value, as before.
TEST(BatchOptionsTest, ValuesMayStartWithADash) {
  EXPECT_EQ(ParseBatchOptions({"--years", "-5", "a.lmq"}).years, "-5");
  EXPECT_EQ(ParseBatchOptions({"--save", "--json", "a.lmq"}).save, "--json");
}

// Parsing twice starts afresh.
TEST(BatchOptionsTest, ParsesAgainFromTheStart) {
  // A second parse without "--json" gives json false, so nothing from an earlier call carries
  // over.
  EXPECT_EQ(ParseBatchOptions({"--json", "a.lmq"}).file, "a.lmq");
  EXPECT_EQ(ParseBatchOptions({"b.lmq"}).file, "b.lmq");
  EXPECT_FALSE(ParseBatchOptions({"b.lmq"}).json);
}

TEST(BatchOptionsTest, BadArgumentsAreUsageErrors) {
  for (const Args& args : {
           // With no arguments, no file is named.
           Args{},
           Args{"a.lmq", "b.lmq"},
           Args{"--json"},
           Args{"--frobnicate", "a.lmq"},
           Args{"-j", "a.lmq"},
           Args{"a.lmq", "--years"},
           Args{"--seed", "-1", "a.lmq"},
           Args{"--seed", "4294967296", "a.lmq"},
           Args{"--seed", "12x", "a.lmq"},
           Args{"--seed", "", "a.lmq"},
           Args{"--presses", "-1", "a.lmq"},
           Args{"--presses", "2147483648", "a.lmq"},
           Args{"--save", "", "a.lmq"},
           Args{"--json=yes", "a.lmq"},
           Args{""},
           Args{"--jso", "a.lmq"},  // no abbreviations
           Args{"--s", "x", "a.lmq"},
           Args{"--threshold", "abc", "--summary", "s", "a.lmq"},
           Args{"--threshold", "0", "--summary", "s", "a.lmq"},
           Args{"--threshold", "2147483648", "--summary", "s", "a.lmq"},
           Args{"--threshold", "5", "a.lmq"},  // without a summary
           Args{"--summary", "-", "--json", "a.lmq"},
           Args{"--summary", "", "a.lmq"},
           Args{"--trajectories", "-", "a.lmq"},
           Args{"--quiet=1", "a.lmq"},
           Args{"-q", "a.lmq"},
       }) {
    // Brackets make empty arguments visible in the trace, e.g. "[--seed][][a.lmq]".
    std::string joined;
    for (const std::string& arg : args) joined += "[" + arg + "]";
    SCOPED_TRACE(joined);
    EXPECT_THROW(ParseBatchOptions(args), EUsage);
  }
}

// What a hostile or careless command line gets: a message naming the fault, never an overflow
// or a sweep that quietly runs other values than it says.
TEST(BatchOptionsTest, FaultyTermsAreNamed) {
  // "births:0=0,1,...,1000" sweeps 1001 values. grid.substr(7) drops "births:", so the second
  // sweep gives added:0 the same 1001 values, and 1001 × 1001 = 1002001 scenarios.
  std::string grid = "births:0=0";
  for (int v = 1; v < 1001; ++v) grid += "," + std::to_string(v);
  const struct {
    Args args;
    std::string message;
  } cases[] = {
      {{"--set", "added:99999999999=5", "a.lmq"},
       "--set: bad age class \"99999999999\" in \"added:99999999999\" (a class is 0 to 15)"},
      {{"--sweep", "added:0-14=0,1", "--sweep", "added:3=2,4", "a.lmq"},
       "--sweep: added:0-14 and added:3 sweep the same cells; sweep each cell once"},
      {{"--sweep", "added:3=0,1", "--sweep", "added:3=2,4", "a.lmq"},
       "--sweep: added:3 and added:3 sweep the same cells; sweep each cell once"},
      {{"--sweep", grid, "--sweep", "added:" + grid.substr(7), "--emit-jobs", "--seed", "1",
        "a.lmq"},
       "--sweep: 1002001 scenarios; a sweep has at most 1000000"},
  };
  // Each case must throw EUsage with exactly this text. A return is reported through ADD_FAILURE,
  // and any other exception escapes and fails the test.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      ParseBatchOptions(c.args);
      ADD_FAILURE() << "accepted";
    } catch (const EUsage& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // Other cells of the same row, and the same cells of another row, may be swept together.
  EXPECT_EQ(ParseBatchOptions({"--sweep", "added:0-14=0,1", "--sweep", "added:15=2", "a.lmq"})
                .sweep.ScenarioCount(),
            2u);
  // Different rows multiply: 2 values × 2 values = 4 scenarios. The sweep above covers cells 0-14
  // and cell 15, which do not overlap: 2 × 1 = 2.
  EXPECT_EQ(ParseBatchOptions({"--sweep", "added:3=0,1", "--sweep", "births:3=2,4", "a.lmq"})
                .sweep.ScenarioCount(),
            4u);
}

// Each option only has to appear somewhere in the help text, not in any order or place.
TEST(BatchOptionsTest, HelpNamesEveryOption) {
  const std::string help = BatchHelp();
  for (const char* option :
       {"--years", "--trials", "--presses", "--seed", "--save", "--json", "--trajectories",
        "--summary", "--threshold", "--quiet", "--version", "--help"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace lumaq
