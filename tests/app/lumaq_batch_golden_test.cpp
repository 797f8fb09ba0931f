// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// lumaq-batch's outputs, as scripts and checks outside this repository rely on them: a fixed set
// of commands on the example table, compared with what the program wrote when they were recorded
// (tests/app/golden/CASE/). Standard output and error, exit statuses, saved tables and trajectory
// CSVs must match byte for byte. Summary JSON (also on standard output, with --summary -) and
// sweep CSVs may gain keys and trailing columns, but every recorded key and column must hold the
// same value.
//
// The cases named exact_* hold every output to its bytes, summaries and sweep tables included:
// a change meant to leave behaviour alone must leave these alone. A report is compared without
// its charts (drawn text depends on the fonts a machine has; the chart tests read the series)
// and without the minute it was made.
//
// LUMAQ_GOLDEN_RECORD=1 writes the files anew instead of comparing: only for a deliberate change
// of an output, reviewed in the diff.
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_cli_support.h"

namespace {

using namespace lumaq::testing;
using Args = std::vector<std::string>;

// How an output file is compared with its record.
enum class Compare { kBytes, kJsonKeys, kCsvColumns, kReport };

struct OutputFile {
  std::string name;
  Compare compare;
};

struct GoldenCase {
  std::string name;
  std::vector<Args> commands;  // run in turn in one folder; each one's streams are recorded
  std::vector<OutputFile> files;
};

const fs::path kGoldenDir = fs::path(LUMAQ_SOURCE_DIR) / "tests/app/golden";

const std::vector<GoldenCase>& Cases() {
  static const std::vector<GoldenCase> cases = {
      {"text", {{"--years", "10", "--trials", "100", "--seed", "1", "herd.lmq"}}, {}},
      {"json", {{"--json", "--years", "10", "--trials", "100", "--seed", "1", "herd.lmq"}}, {}},
      {"stepping_save",
       {{"--years", "1", "--presses", "5", "--seed", "7", "--save", "after5.lmq", "herd.lmq"},
        {"--json", "--years", "3", "--trials", "1", "--presses", "3", "--seed", "11",
         "after5.lmq"}},
       {{"after5.lmq", Compare::kBytes}}},
      {"study",
       {{"--trials", "60", "--years", "60", "--seed", "2024", "--threshold", "20", "--trajectories",
         "t.csv", "--summary", "s.json", "herd.lmq"}},
       {{"t.csv", Compare::kBytes}, {"s.json", Compare::kJsonKeys}}},
      {"study_presses",
       {{"--trials", "1", "--years", "4", "--presses", "3", "--seed", "11", "--trajectories",
         "t.csv", "--summary", "s.json", "herd.lmq"},
        {"--summary", "-", "--trials", "30", "--years", "15", "--presses", "2", "--seed", "12",
         "herd.lmq"}},
       {{"t.csv", Compare::kBytes}, {"s.json", Compare::kJsonKeys}}},
      {"past_the_cap",
       {{"--set", "natural:all=0", "--set", "added:all=0", "--set", "births:2-14=100", "--years",
         "40", "--trials", "3", "--seed", "9", "--trajectories", "t.csv", "--summary", "s.json",
         "herd.lmq"}},
       {{"t.csv", Compare::kBytes}, {"s.json", Compare::kJsonKeys}}},
      {"dying_out",
       {{"--set", "added:0-14=40", "--years", "30", "--trials", "50", "--seed", "3", "--threshold",
         "5", "--summary", "s.json", "herd.lmq"}},
       {{"s.json", Compare::kJsonKeys}}},
      {"analyze",
       {{"--analyze", "--set", "added:0-14=5", "--seed", "5", "--summary", "a.json", "herd.lmq"},
        {"--analyze", "--json", "--seed", "6", "herd.lmq"}},
       {{"a.json", Compare::kJsonKeys}}},
      {"sweep_grid",
       {{"--sweep", "added:0-14=0,4", "--sweep", "births:3-10=20,30", "--years", "20", "--trials",
         "50", "--seed", "1", "--threshold", "10", "--jobs", "2", "--sweep-csv", "sw.csv",
         "--summary", "sw.json", "herd.lmq"}},
       {{"sw.csv", Compare::kCsvColumns}, {"sw.json", Compare::kJsonKeys}}},
      {"sweep_jobs_merged",
       {{"--emit-jobs", "--sweep", "added:0-14=0,6", "--years", "10", "--trials", "20", "--seed",
         "3", "--summary", "scenario.json", "herd.lmq"},
        {"--sweep", "added:0-14=0,6", "--scenario", "1", "--years", "10", "--trials", "20",
         "--seed", "3", "--summary", "scenario_1.json", "herd.lmq"},
        {"--sweep", "added:0-14=0,6", "--scenario", "2", "--years", "10", "--trials", "20",
         "--seed", "3", "--summary", "scenario_2.json", "herd.lmq"},
        {"--merge-summaries", "merged.csv", "scenario_1.json", "scenario_2.json"}},
       {{"merged.csv", Compare::kCsvColumns}}},
      {"exact_study",
       {{"--trials", "40", "--years", "30", "--seed", "5", "--threshold", "10,20", "--decline",
         "50", "--trials-csv", "tr.csv", "--summary", "s.json", "--report", "r.html", "herd.lmq"}},
       {{"s.json", Compare::kBytes}, {"tr.csv", Compare::kBytes}, {"r.html", Compare::kReport}}},
      {"exact_analyze",
       {{"--analyze", "--seed", "6", "--summary", "a.json", "--report", "r.html", "herd.lmq"},
        {"--analyze", "--vary", "natural:0-14=2", "--vary", "births:3-10=5", "--seed", "3",
         "--summary", "v.json", "herd.lmq"}},
       {{"a.json", Compare::kBytes}, {"r.html", Compare::kReport}, {"v.json", Compare::kBytes}}},
      {"exact_sweep",
       {{"--sweep", "added:0-14=0,4", "--sweep", "births:3-10=20,30", "--years", "15", "--trials",
         "30", "--seed", "1", "--threshold", "10", "--sweep-csv", "sw.csv", "--summary", "sw.json",
         "--report", "r.html", "herd.lmq"},
        {"--sweep", "catastrophe=0:1:1,10:0.5:0.5", "--years", "10", "--trials", "20", "--seed",
         "2", "--analyze", "herd.lmq"}},
       {{"sw.csv", Compare::kBytes}, {"sw.json", Compare::kBytes}, {"r.html", Compare::kReport}}},
      {"exact_merge",
       {{"--sweep", "added:0-14=0,6", "--scenario", "1", "--years", "10", "--trials", "20",
         "--threshold", "5", "--seed", "3", "--summary", "scenario_1.json", "herd.lmq"},
        {"--sweep", "added:0-14=0,6", "--scenario", "2", "--years", "10", "--trials", "20",
         "--threshold", "5", "--seed", "3", "--summary", "scenario_2.json", "herd.lmq"},
        {"--merge-summaries", "merged.csv", "scenario_1.json", "scenario_2.json"}},
       {{"scenario_1.json", Compare::kBytes}, {"merged.csv", Compare::kBytes}}},
      {"exact_years",
       {{"--vary",
         "births:3-10=5",
         "--vary-correlation",
         "-0.5",
         "--vary",
         "natural:0-14=2",
         "--catastrophe",
         "5:0.5:0.5",
         "--ceiling",
         "500",
         "--years",
         "20",
         "--trials",
         "20",
         "--seed",
         "4",
         "--years-csv",
         "y.csv",
         "--summary",
         "s.json",
         "--report",
         "r.html",
         "herd.lmq"}},
       {{"y.csv", Compare::kBytes}, {"s.json", Compare::kBytes}, {"r.html", Compare::kReport}}},
      {"exact_questions",
       {{"--tolerable", "added:0-14", "--max-risk", "10", "--within", "30", "--trials", "50",
         "--seed", "2", "--summary", "t.json", "--report", "t.html", "herd.lmq"},
        {"--red-list", "--generation-length", "5", "--years", "100", "--trials", "50", "--seed",
         "3", "--summary", "r.json", "--report", "r.html", "herd.lmq"}},
       {{"t.json", Compare::kBytes},
        {"t.html", Compare::kReport},
        {"r.json", Compare::kBytes},
        {"r.html", Compare::kReport}}},
      {"errors",
       {{"--years"},
        {"--seed", "-1", "herd.lmq"},
        {"--bogus", "herd.lmq"},
        {"missing.lmq"},
        {"--sweep", "added:0-14=0,4", "--scenario", "1", "herd.lmq"},
        {"--merge-summaries", "m.csv", "missing.json"}},
       {}},
  };
  return cases;
}

bool Recording() {
  const char* record = std::getenv("LUMAQ_GOLDEN_RECORD");
  return record != nullptr && std::string(record) == "1";
}

// Every key of `recorded` stands in `actual` with the same value; arrays keep their length.
void ExpectKeysKept(const nlohmann::json& recorded, const nlohmann::json& actual,
                    const std::string& where) {
  if (recorded.is_object()) {
    ASSERT_TRUE(actual.is_object()) << where << ": no longer an object";
    for (const auto& [key, value] : recorded.items()) {
      ASSERT_TRUE(actual.contains(key)) << where << "." << key << ": missing";
      ExpectKeysKept(value, actual.at(key), where + "." + key);
    }
  } else if (recorded.is_array()) {
    ASSERT_TRUE(actual.is_array()) << where << ": no longer an array";
    ASSERT_EQ(recorded.size(), actual.size()) << where << ": another length";
    for (std::size_t i = 0; i < recorded.size(); ++i)
      ExpectKeysKept(recorded[i], actual[i], where + "[" + std::to_string(i) + "]");
  } else {
    EXPECT_EQ(recorded, actual) << where;
  }
}

// A report without its charts and without the minute it was made.
std::string WithoutChartsAndTime(const std::string& html) {
  std::string text;
  std::size_t from = 0;
  for (std::size_t at; (at = html.find("<svg", from)) != std::string::npos;) {
    const std::size_t end = html.find("</svg>", at);
    if (end == std::string::npos) break;
    text += html.substr(from, at - from) + "<svg/>";
    from = end + std::string("</svg>").size();
  }
  text += html.substr(from);
  static const std::regex made(R"(\d{4}-\d\d-\d\d \d\d:\d\d UTC)");
  return std::regex_replace(text, made, "@MADE@");
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every recorded line starts the actual line, which may go on with further columns.
void ExpectColumnsKept(const std::string& recorded, const std::string& actual) {
  const std::vector<std::string> want = Lines(recorded), got = Lines(actual);
  ASSERT_EQ(want.size(), got.size()) << "another number of rows";
  for (std::size_t i = 0; i < want.size(); ++i) {
    const bool kept =
        got[i] == want[i] || (got[i].starts_with(want[i]) && got[i][want[i].size()] == ',');
    EXPECT_TRUE(kept) << "row " << i << "\nrecorded: " << want[i] << "\nactual:   " << got[i];
  }
}

class GoldenTest : public LumaqBatchTest, public ::testing::WithParamInterface<GoldenCase> {
 protected:
  // The test's folder and the program's path vary from run to run; records name them alike.
  std::string Portable(std::string text) const {
    for (const auto& [from, to] :
         {std::pair{dir_.string(), std::string("@DIR@")},
          std::pair{std::string(LUMAQ_BATCH_PATH), std::string("@BATCH@")}})
      for (std::size_t at; (at = text.find(from)) != std::string::npos;)
        text.replace(at, from.size(), to);
    return text;
  }

  void Check(const fs::path& record, const std::string& actual, Compare compare) {
    const std::string compared =
        compare == Compare::kReport ? WithoutChartsAndTime(actual) : actual;
    if (Recording()) {
      fs::create_directories(record.parent_path());
      std::ofstream(record, std::ios::binary) << compared;
      return;
    }
    ASSERT_TRUE(fs::exists(record)) << record << " is not recorded";
    const std::string recorded = ReadFile(record);
    SCOPED_TRACE(record.string());
    switch (compare) {
      case Compare::kBytes:
      case Compare::kReport:
        EXPECT_EQ(recorded, compared);
        break;
      case Compare::kJsonKeys:
        ExpectKeysKept(nlohmann::json::parse(recorded), nlohmann::json::parse(actual), "$");
        break;
      case Compare::kCsvColumns:
        ExpectColumnsKept(recorded, actual);
        break;
    }
  }
};

TEST_P(GoldenTest, OutputsAreAsRecorded) {
  const GoldenCase& c = GetParam();
  fs::copy_file(fs::path(LUMAQ_SOURCE_DIR) / "examples/declining_herd.lmq", dir_ / "herd.lmq");
  const fs::path record = kGoldenDir / c.name;
  for (std::size_t i = 0; i < c.commands.size(); ++i) {
    const Result result = Run(c.commands[i]);
    const std::string step = std::to_string(i + 1);
    Check(record / (step + ".status"), std::to_string(result.status) + "\n", Compare::kBytes);
    // A summary on standard output is compared as the summary it is: it may gain keys.
    const Args& args = c.commands[i];
    bool summary_out = false;
    for (std::size_t a = 0; a + 1 < args.size(); ++a)
      summary_out = summary_out || (args[a] == "--summary" && args[a + 1] == "-");
    Check(record / (step + ".out"), Portable(result.out),
          summary_out ? Compare::kJsonKeys : Compare::kBytes);
    Check(record / (step + ".err"), Portable(result.err), Compare::kBytes);
  }
  for (const OutputFile& file : c.files)
    Check(record / file.name, Portable(ReadFile(dir_ / file.name)), file.compare);
}

INSTANTIATE_TEST_SUITE_P(Commands, GoldenTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
