// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// lumaq-batch's outputs for studying a population (--trajectories, --summary, --threshold) and
// its command-line conventions, run as a user runs them.

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_cli_support.h"
#include "model/number_text.h"

namespace {

using namespace lumaq::testing;
using Args = std::vector<std::string>;
using Json = nlohmann::ordered_json;

// Dies out within a few decades: 40 % natural mortality, 50 % births, 3 + 2 females.
std::array<Row, 4> Dwindling() {
  std::array<Row, 4> table;
  table[0] = Row(15, "40");
  table[1] = Row(15, "0");
  table[2] = Row(15, "50");
  table[3] = Row(16, "0");
  table[3][0] = "3";
  table[3][1] = "2";
  for (int r = 0; r < 3; ++r) table[r].push_back("0");
  return table;
}

// The text of a key of the window's JSON object.
std::string WindowText(const Json& window, const char* key) {
  return window.at(key).get<std::string>();
}

// The number after "key": at its first place in the text (at or after `from`).
std::string Value(const std::string& json, const std::string& key, std::size_t from = 0) {
  const std::string marker = "\"" + key + "\": ";
  const std::size_t at = json.find(marker, from);
  if (at == std::string::npos) return "(no " + key + ")";
  const std::size_t start = at + marker.size();
  return json.substr(start, json.find_first_of(",}\n", start) - start);
}

// The new outputs change not one byte of what is printed, with --json or without.
TEST_F(LumaqBatchTest, PrintedOutputIsTheSameWithTheNewOutputs) {
  WriteTable("table.lmq", kTable);
  WriteTable("dwindling.lmq", Dwindling());
  const Args kRuns[] = {
      {"--seed", "1000", "--presses", "5", "--json", "table.lmq"},
      {"--seed", "1000", "--presses", "5", "table.lmq"},
      {"--trials", "30", "--years=20", "--seed=777", "--json", "table.lmq"},
      {"--trials", "50", "--years", "40", "--seed", "3", "--presses", "2", "dwindling.lmq"},
      {"--presses", "0", "--json", "table.lmq"},
  };
  for (const Args& run : kRuns) {
    SCOPED_TRACE(run.back() + " " + run[0] + " " + run[1]);
    const Result plain = Run(run);
    ASSERT_EQ(plain.status, 0) << plain.err;
    Args studied = {"--trajectories", "t.csv", "--summary", "s.json",
                    "--threshold",    "4",     "--quiet"};
    studied.insert(studied.end(), run.begin(), run.end());
    const Result with = Run(studied);
    EXPECT_EQ(with.status, 0) << with.err;
    EXPECT_EQ(with.out, plain.out);
    EXPECT_EQ(with.err, "");
    EXPECT_TRUE(fs::exists(dir_ / "t.csv"));
    EXPECT_EQ(Json::parse(ReadFile(dir_ / "s.json")).at("threshold"), 4);
  }
}

// Trial 1 of a press of several trials, year by year, is what a one-trial press of that many
// years with the same seed leaves in the table.
TEST_F(LumaqBatchTest, TrialOneOfTheCsvIsWhatOneTrialRunsShow) {
  WriteTable("table.lmq", kTable);
  constexpr int kYears = 6;
  const Result run = Run({"--trials", "4", "--years", std::to_string(kYears), "--seed", "4242",
                          "--trajectories", "t.csv", "table.lmq"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = CsvRows(ReadFile(dir_ / "t.csv"));
  ASSERT_GT(rows.size(), static_cast<std::size_t>(kYears + 1));
  EXPECT_EQ(rows[0][0], "press");
  // Year 0 is the table's population.
  EXPECT_EQ(Row(rows[1].begin() + 4, rows[1].end()), kTable[3]);
  for (int years = 1; years <= kYears; ++years) {
    SCOPED_TRACE(years);
    const auto& row = rows[1 + years];
    ASSERT_EQ(row.size(), 20u);
    EXPECT_EQ(Row(row.begin(), row.begin() + 3), (Row{"1", "1", std::to_string(years)}));
    const Result one =
        Run({"--years", std::to_string(years), "--seed", "4242", "--json", "table.lmq"});
    ASSERT_EQ(one.status, 0) << one.err;
    Row expected = {" " + std::to_string(years + 1)};
    expected.insert(expected.end(), row.begin() + 4, row.end());
    EXPECT_NE(one.out.find("    " + JsonRow(expected) + "\n  ]"), std::string::npos) << one.out;
  }
}

// The summary's figures are the window's, and a clock-seeded run fed back with its seed gives
// the same results.
TEST_F(LumaqBatchTest, SummaryAgreesWithTheWindowAndRepeatsWithItsSeed) {
  WriteTable("dwindling.lmq", Dwindling());
  const Result clocked =
      Run({"--trials", "200", "--years", "12", "--summary", "s.json", "--json", "dwindling.lmq"});
  ASSERT_EQ(clocked.status, 0) << clocked.err;
  const Json summary = Json::parse(ReadFile(dir_ / "s.json"));
  const Json window = Json::parse(clocked.out);
  EXPECT_EQ(summary.at("file"), (dir_ / "dwindling.lmq").string());
  EXPECT_EQ(summary.at("years"), 12);
  EXPECT_EQ(summary.at("trials"), 200);
  EXPECT_EQ(summary.at("presses"), 1);
  const Json& press = summary.at("results").at(0);
  const auto extinctions = press.at("extinctions").get<std::int64_t>();
  EXPECT_EQ(std::to_string(extinctions), WindowText(window, "ExtinctionsBox"));
  EXPECT_EQ(press.at("extinction_probability").at("estimate").get<double>(),
            static_cast<double>(extinctions) / 200);
  // The mean and variance at full precision read as the boxes' three digits.
  const Json& growth = press.at("growth");
  EXPECT_EQ(lumaq::FormatGeneral3(growth.at("mean").get<double>()) + "%",
            WindowText(window, "MeanAnnGrowthBox"));
  EXPECT_EQ(lumaq::FormatGeneral3(growth.at("variance").get<double>()),
            WindowText(window, "Varbox"));

  ASSERT_EQ(summary.at("seeds").size(), 1u);
  const std::string seed = std::to_string(summary.at("seeds").at(0).get<std::uint32_t>());
  const Result repeated = Run({"--trials", "200", "--years", "12", "--seed", seed, "--summary",
                               "again.json", "--json", "dwindling.lmq"});
  ASSERT_EQ(repeated.status, 0) << repeated.err;
  EXPECT_EQ(repeated.out, clocked.out);
  // The same but the provenance's seed and command line, which tell the seed given from the
  // seed drawn.
  Json again = Json::parse(ReadFile(dir_ / "again.json"));
  Json drawn = summary;
  EXPECT_EQ(drawn.at("seed_from"), "drawn");
  EXPECT_EQ(again.at("seed_from"), "--seed");
  for (const char* key : {"seed_from", "command_line"}) {
    again.erase(key);
    drawn.erase(key);
  }
  EXPECT_EQ(again, drawn);
}

// With "-" the summary alone goes to standard output.
TEST_F(LumaqBatchTest, SummaryOnStandardOutput) {
  WriteTable("table.lmq", kTable);
  const Result result = Run({"--summary", "-", "--seed", "8", "--trials", "3", "table.lmq"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out.rfind("{\n  \"version\": ", 0), 0u) << result.out;
  EXPECT_EQ(result.out.substr(result.out.size() - 3), "\n}\n");
  EXPECT_EQ(result.out.find("Selkarn"), std::string::npos);
  EXPECT_EQ(Json::parse(result.out).at("seeds"), Json::array({8}));
}

// "-" reads the table from standard input, a pipe or a redirected file. (A FIFO given by name is
// TableFromAFifo's: there the writer is connected before the program starts, so nothing races.)
TEST_F(LumaqBatchTest, ParameterFileFromStandardInput) {
  WriteTable("table.lmq", kTable);
  const Result from_file = Run({"--seed", "5", "--trials", "2", "--json", "table.lmq"});
  ASSERT_EQ(from_file.status, 0) << from_file.err;
  std::string expected = from_file.out;
  const std::string title = Value(expected, "Title");
  expected.replace(expected.find(title), title.size(),
                   "\"Selkarn population growth (/dev/stdin)\"");
  for (const std::string& shell : {std::string("cat table.lmq |"), std::string("<table.lmq")}) {
    SCOPED_TRACE(shell);
    const Result result = Run({"--seed", "5", "--trials", "2", "--json", "-"}, "LC_ALL=C", shell);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, expected);
  }
}

TEST_F(LumaqBatchTest, BadArgumentsNameTheOption) {
  WriteTable("table.lmq", kTable);
  struct Case {
    Args args;
    std::string message;
  };
  const Case kCases[] = {
      {{"--frobnicate", "table.lmq"}, "unknown option --frobnicate"},
      {{"-x", "table.lmq"}, "unknown option -x"},
      {{"--tra", "t.csv", "table.lmq"}, "unknown option --tra"},
      {{"table.lmq", "--summary"}, "--summary needs a value"},
      {{"--summary", "s.json", "--threshold", "abc", "table.lmq"},
       "--threshold needs a number from 1 to 2147483647, not \"abc\""},
      {{"--summary", "s.json", "--threshold=0", "table.lmq"},
       "--threshold needs a number from 1 to 2147483647, not \"0\""},
      {{"--threshold", "5", "table.lmq"}, "--threshold"},
      {{"--quiet=yes", "table.lmq"}, "--quiet takes no value"},
      {{"--trajectories=", "table.lmq"}, "--trajectories needs a file name"},
      {{"--summary", "-", "--json", "table.lmq"}, "--summary - and --json"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    const Result result = Run(c.args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("lumaq-batch: " + c.message, 0), 0u) << result.err;
    EXPECT_NE(result.err.find("usage: lumaq-batch"), std::string::npos) << result.err;
  }
}

// An output that cannot be written fails before the run with the file error and exit 1; a run
// that fails leaves the former files as they were.
TEST_F(LumaqBatchTest, UnwritableOutputsAndFailedRunsKeepTheFormerFiles) {
  WriteTable("table.lmq", kTable);
  std::array<Row, 4> overflowing = kTable;
  overflowing[0][0] = "1e39";
  WriteTable("overflow.lmq", overflowing);
  fs::create_directories(dir_ / "folder");
  std::ofstream(dir_ / "t.csv") << "former csv\n";
  std::ofstream(dir_ / "s.json") << "former summary\n";
  struct Case {
    Args args;
    std::string message;
  };
  const Case kCases[] = {
      {{"--trajectories", "no/such/folder/t.csv", "table.lmq"},
       "lumaq-batch: no/such/folder/t.csv: Invalid filename.\n"},
      {{"--summary", "no/such/folder/s.json", "table.lmq"},
       "lumaq-batch: no/such/folder/s.json: Invalid filename.\n"},
      {{"--summary", "folder", "table.lmq"}, "lumaq-batch: folder: File access denied.\n"},
      {{"--trajectories", "t.csv", "--summary", "s.json", "--json", "overflow.lmq"},
       "Floating point overflow.\n"},
      {{"--trajectories", "t.csv", "--summary", "s.json", "--trials", "-1", "table.lmq"},
       "TProgressBar property out of range.\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    const Result result = Run(c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.message);
    EXPECT_EQ(ReadFile(dir_ / "t.csv"), "former csv\n");
    EXPECT_EQ(ReadFile(dir_ / "s.json"), "former summary\n");
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"folder", "overflow.lmq", "s.json", "stderr.txt",
                                             "t.csv", "table.lmq"}));
}

TEST_F(LumaqBatchTest, VersionAndShortHelp) {
  const Result version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  // The version, then the licence as GNU programs print it.
  EXPECT_EQ(version.out, std::string("lumaq-batch ") + LUMAQ_PROJECT_VERSION +
                             "\n"
                             "Copyright (C) 2026 The Lumaq developers\n"
                             "License GPLv3+: GNU GPL version 3 or later "
                             "<https://gnu.org/licenses/gpl.html>.\n"
                             "This is free software: you are free to change and redistribute "
                             "it.\n"
                             "There is NO WARRANTY, to the extent permitted by law.\n");
  const Result help = Run({"--help"});
  const Result h = Run({"-h"});
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.out, help.out);
  for (const char* option :
       {"--trajectories", "--summary", "--threshold", "--quiet", "--version", "-h, --help"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

}  // namespace
