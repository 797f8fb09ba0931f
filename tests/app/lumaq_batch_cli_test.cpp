// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built lumaq-batch as a script would and checks what it prints, saves and returns.
#include <fcntl.h>
#include <sys/stat.h>  // mkfifo
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/batch_cli_support.h"

namespace {

using namespace lumaq::testing;

// The whole object after five one-year presses, every text from the reference script.
TEST_F(LumaqBatchTest, JsonAfterFivePressesWithASeed) {
  WriteTable("table.lmq", kTable);
  const Result result = Run({"--seed", "1000", "--presses", "5", "--json", "table.lmq"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");

  Row headings = {""};
  for (int c = 0; c < 16; ++c) headings.push_back("  " + std::to_string(c));
  Row population = {" 6"};
  population.insert(population.end(), kFifthPressRow.begin(), kFifthPressRow.end());
  std::string expected =
      "{\n"
      "  \"Title\": \"" +
      Title("table.lmq") +
      "\",\n"
      "  \"OldPopBox\": \"246\",\n"
      "  \"NewPopBox\": \"282\",\n"
      "  \"YearGrowthBox\": \"14.6%\",\n"
      "  \"OverallGrowthBox\": \"20%\",\n"
      "  \"MeanAnnGrowthBox\": \"3.89%\",\n"
      "  \"Varbox\": \"46.2\",\n"
      "  \"ExtinctionsBox\": \"0\",\n"
      "  \"TrialsRunLbl\": \"1 trials of 5 years run.\",\n"
      "  \"BCfracLabel\": \"Added mortality as % of total mortality as at start of year 5 = "
      "22.3%\",\n"
      "  \"StartBtn\": \"Run\",\n"
      "  \"ValGrid\": [\n"
      "    " +
      JsonRow(headings) + ",\n";
  for (int r = 0; r < 3; ++r) {
    Row row = {"   %"};
    row.insert(row.end(), kTable[r].begin(), kTable[r].end());
    expected += "    " + JsonRow(row) + ",\n";
  }
  expected += "    " + JsonRow(population) + "\n  ]\n}\n";
  EXPECT_EQ(result.out, expected);
}

// From the reference script (several_trials): the start population is back in the table.
TEST_F(LumaqBatchTest, SeveralTrials) {
  WriteTable("table.lmq", kTable);
  const Result result = Run({"--trials", "3", "--years=10", "--seed=777", "--json", "table.lmq"});
  ASSERT_EQ(result.status, 0) << result.err;
  Row population = {" 1"};
  population.insert(population.end(), kTable[3].begin(), kTable[3].end());
  for (const std::string& line :
       {std::string("\"MeanAnnGrowthBox\": \"3.81%\""), std::string("\"Varbox\": \"9.62\""),
        std::string("\"OverallGrowthBox\": \"####\""),
        std::string("\"TrialsRunLbl\": \"3 trials of up to 10 years run.\""),
        "    " + JsonRow(population) + "\n"})
    EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
}

TEST_F(LumaqBatchTest, SaveKeepsTheSteppedPopulation) {
  WriteTable("table.lmq", kTable);
  const Result result =
      Run({"--seed", "1000", "--presses", "5", "--save", "sub/../out.lmq", "--json", "table.lmq"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("\"Title\": \"" + Title("out.lmq") + "\""), std::string::npos)
      << result.out;
  std::string expected;
  for (int r = 0; r < 3; ++r)
    for (const std::string& cell : kTable[r]) expected += cell + "\r\n";
  for (const std::string& cell : kFifthPressRow) expected += cell + "\r\n";
  EXPECT_EQ(ReadFile(dir_ / "out.lmq"), expected);
}

TEST_F(LumaqBatchTest, TextsThatAreNotUtf8AreWrittenOneCharacterPerByte) {
  std::array<Row, 4> table = kTable;
  table[0][0] = "caf\xE9";       // Latin-1: reads as 0, shown as it stands
  table[1][0] = "caf\xC3\xA9 ";  // UTF-8, with a trailing blank
  WriteTable("table.lmq", table);
  const Result result = Run({"--presses", "0", "--json", "table.lmq"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("[\"   %\", \"caf\\u00e9\", \"10\""), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("[\"   %\", \"caf\xC3\xA9 \", \"2.5\""), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("\"NewPopBox\": \"##\""), std::string::npos);
}

TEST_F(LumaqBatchTest, WithoutASeedADrawnSeedRunsIt) {
  WriteTable("table.lmq", kTable);
  const Result result = Run({"--json", "table.lmq"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("\"TrialsRunLbl\": \"1 trials of 1 years run.\""), std::string::npos);
  EXPECT_NE(result.out.find("[\" 2\", "), std::string::npos) << result.out;
}

TEST_F(LumaqBatchTest, ReadableSummaryWithoutJson) {
  WriteTable("table.lmq", kTable);
  const Result result = Run({"--seed", "1000", "--presses", "5", "table.lmq"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out.rfind(Title("table.lmq") + "\n", 0), 0u) << result.out;
  for (const char* text : {"Growth in last year", "14.6%", "46.2", "1 trials of 5 years run.",
                           "N at start of year", " 6"})
    EXPECT_NE(result.out.find(text), std::string::npos) << text << "\n" << result.out;
}

// A German locale, built for the test, gives the decimal comma: 14.6 % becomes "14,6%".
TEST_F(LumaqBatchTest, DecimalSeparatorComesFromTheLocale) {
  const fs::path locales = dir_ / "locales";
  fs::create_directories(locales);
  const std::string build = "localedef -i de_DE -f UTF-8 " +
                            Quote((locales / "de_DE.UTF-8").string()) + " >/dev/null 2>&1";
  if (std::system(build.c_str()) != 0 || !fs::exists(locales / "de_DE.UTF-8"))
    GTEST_SKIP() << "no de_DE locale can be built here";
  WriteTable("table.lmq", kTable);
  const Result result =
      Run({"--seed", "1000", "--presses", "5", "--json", "table.lmq"},
          // With LOCPATH set the C library keeps a small list newlocale built; a sanitized
          // build's leak checker would report it as ours.
          "LOCPATH=" + Quote(locales.string()) + " LC_ALL=de_DE.UTF-8 ASAN_OPTIONS=detect_leaks=0");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("\"YearGrowthBox\": \"14,6%\""), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\"Varbox\": \"46,2\""), std::string::npos) << result.out;
}

TEST_F(LumaqBatchTest, FailuresPrintTheErrorBoxTextAndNothingElse) {
  std::array<Row, 4> overflowing = kTable;
  overflowing[0][0] = "1e39";  // beyond the single range
  WriteTable("overflow.lmq", overflowing);
  std::array<Row, 4> crowded = kTable;
  crowded[3][0] = "2000000000";
  crowded[3][1] = "2000000000";
  WriteTable("crowded.lmq", crowded);
  WriteTable("table.lmq", kTable);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case kCases[] = {
      {{"--json", "missing.lmq"}, "File not found.\n"},
      {{"--json", "overflow.lmq"}, "Floating point overflow.\n"},
      {{"--json", "crowded.lmq"}, "Total of females is out of range.\n"},
      {{"--trials", "-1", "--json", "table.lmq"}, "TProgressBar property out of range.\n"},
      {{"--trials", "-1", "table.lmq"}, "TProgressBar property out of range.\n"},
      {{"--save", "no/such/folder/out.lmq", "table.lmq"}, "Invalid filename.\n"},
      {{"--json", "folder"}, "File access denied.\n"},
      {{"--json", "table.lmq/"}, "Invalid filename.\n"},
      {{"--json", "/dev/zero"}, "File is too large.\n"},
      {{"--json", "sparse.lmq"}, "File is too large.\n"},
      {{"--presses", "0", "--save", "loopa", "table.lmq"}, "I/O error 40.\n"},
  };
  // A 1 GB file that takes no room on the disk, and two links that lead to each other.
  fs::create_directory(dir_ / "folder");
  std::ofstream(dir_ / "sparse.lmq").close();
  fs::resize_file(dir_ / "sparse.lmq", std::uintmax_t{1} << 30);
  fs::create_symlink("loopb", dir_ / "loopa");
  fs::create_symlink("loopa", dir_ / "loopb");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.args.back() + " " + c.message);
    const Result result = Run(c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.message);
  }
  EXPECT_TRUE(fs::is_symlink(dir_ / "loopa")) << "a failed save never replaces a link";
  EXPECT_TRUE(fs::is_symlink(dir_ / "loopb"));
}

// A table read from a FIFO gives what the same file gives.
TEST_F(LumaqBatchTest, TableFromAFifo) {
  WriteTable("table.lmq", kTable);
  const std::vector<std::string> args = {"--seed", "1000", "--presses", "5", "--json"};
  std::vector<std::string> from_file = args;
  from_file.push_back("table.lmq");
  const Result expected = Run(from_file);
  ASSERT_EQ(expected.status, 0) << expected.err;
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  // The writer is connected before the program starts, as a shell's pipeline would be: a
  // reader of our own lets its open return, and the table fits in the pipe.
  const int guard = ::open((dir_ / "fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(guard, 0);
  std::thread([&] {
    std::ofstream(dir_ / "fifo", std::ios::binary) << ReadFile(dir_ / "table.lmq");
  }).join();
  std::vector<std::string> from_fifo = args;
  from_fifo.push_back("fifo");
  const Result result = Run(from_fifo);
  ::close(guard);
  EXPECT_EQ(result.status, 0) << result.err;
  std::string same = expected.out;
  same.replace(same.find(Title("table.lmq")), Title("table.lmq").size(), Title("fifo"));
  EXPECT_EQ(result.out, same);
}

// Standard input is refused beyond the bound like any file, whether a pipe without end or a
// redirected file that claims 1 GB.
TEST_F(LumaqBatchTest, StandardInputIsBoundedToo) {
  std::ofstream(dir_ / "sparse.lmq").close();
  fs::resize_file(dir_ / "sparse.lmq", std::uintmax_t{1} << 30);
  for (const std::string& shell :
       {std::string("cat /dev/zero |"), std::string("</dev/zero"), std::string("<sparse.lmq")}) {
    SCOPED_TRACE(shell);
    const Result result = Run({"--json", "-"}, "LC_ALL=C", shell);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "File is too large.\n");
  }
}

TEST_F(LumaqBatchTest, BadArgumentsShowTheUsage) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                               {"--seed", "x", "a.lmq"},
                                               {"--bogus", "a.lmq"},
                                               {"a.lmq", "b.lmq"},
                                               {"--years"}}) {
    SCOPED_TRACE(args.empty() ? "(none)" : args[0]);
    const Result result = Run(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("usage: lumaq-batch"), std::string::npos) << result.err;
  }
}

TEST_F(LumaqBatchTest, HelpExplainsEveryOption) {
  const Result result = Run({"--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  for (const char* option :
       {"--years", "--trials", "--presses", "--seed", "--save", "--json", "--help"})
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

// Every counter forced by LUMAQ_COUNTER gives the runs of the counter chosen by itself, byte for
// byte: a herd large enough that its years are split between the threads and its deaths counted
// ahead, and the example's small one. A counter this processor lacks is named as not run.
TEST_F(LumaqBatchTest, EveryForcedCounterGivesTheSameRuns) {
  std::array<Row, 4> large = kTable;
  for (std::string& cell : large[3]) cell = "3000";
  WriteTable("large.lmq", large);
  fs::copy_file(fs::path(LUMAQ_SOURCE_DIR) / "examples" / "declining_herd.lmq", dir_ / "small.lmq");
  for (const std::string table : {"large.lmq", "small.lmq"}) {
    SCOPED_TRACE(table);
    const std::vector<std::string> args = {
        "--trials",       "4",        "--years",   "30",
        "--seed",         "2024",     "--summary", "summary.json",
        "--trajectories", "herd.csv", "--json",    table};
    const Result chosen = Run(args);
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    const std::string summary = ReadFile(dir_ / "summary.json");
    const std::string trajectories = ReadFile(dir_ / "herd.csv");
    ASSERT_NE(trajectories, "");
    for (const char* counter : {"portable", "avx2", "avx512"}) {
      SCOPED_TRACE(counter);
      const Result forced = Run(args, std::string("LC_ALL=C LUMAQ_COUNTER=") + counter);
      if (forced.status == 2 && forced.err.find("lacks") != std::string::npos) {
        std::printf("the %s counter was NOT run: %s", counter, forced.err.c_str());
        continue;
      }
      ASSERT_EQ(forced.status, 0) << forced.err;
      EXPECT_EQ(forced.err, "");
      EXPECT_EQ(forced.out, chosen.out);
      EXPECT_EQ(ReadFile(dir_ / "summary.json"), summary);
      EXPECT_EQ(ReadFile(dir_ / "herd.csv"), trajectories);
    }
  }
}

// A counter that is no counter's name is refused before anything is run or written.
TEST_F(LumaqBatchTest, AnUnknownForcedCounterIsRefused) {
  WriteTable("table.lmq", kTable);
  const Result result =
      Run({"--seed", "1", "--save", "out.lmq", "table.lmq"}, "LC_ALL=C LUMAQ_COUNTER=fast");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "lumaq-batch: LUMAQ_COUNTER=fast: no such counter; the counters are portable, avx2 "
            "and avx512\n");
  EXPECT_FALSE(fs::exists(dir_ / "out.lmq"));
}

}  // namespace
