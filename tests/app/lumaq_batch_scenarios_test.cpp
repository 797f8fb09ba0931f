// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// lumaq-batch's scenarios as a user runs them: --set, --analyze, --sweep with its CSV and
// --jobs, and a sweep spread over jobs (GNU parallel) and merged back with --merge-summaries.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_cli_support.h"

namespace {

using namespace lumaq::testing;
using Args = std::vector<std::string>;

using Json = nlohmann::ordered_json;

// A field of the sweep's CSV holds the number of the summary's value, or nothing for null.
void ExpectField(const std::string& field, const Json& value, const char* what) {
  // A null value is handled first, since get<double> on null would throw; for null, the empty
  // field is the whole check.
  if (value.is_null()) {
    EXPECT_EQ(field, "") << what;
    return;
  }
  // The asserts end the helper before std::stod, which throws on an empty or non-numeric text, so
  // a bad field fails here with its name rather than as an exception.
  ASSERT_TRUE(value.is_number()) << what << ": " << value;
  ASSERT_FALSE(field.empty()) << what;
  // The shortest texts that read back exactly: the same double, whichever wrote it.
  EXPECT_EQ(std::stod(field), value.get<double>()) << what << ": " << field;
}

// The keys of an object in their order.
std::vector<std::string> Keys(const Json& object) {
  // With ordered_json, items() yields the keys in the order the summary wrote them, so callers can
  // check key order and not only membership.
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

// Everything but the first line of the --json report, which holds the title.
std::string WithoutTitle(const std::string& json) {
  // The cut runs from the key to the end of its line: the indentation before the key and the
  // newline itself stay, so two reports that differ only in their titles compare equal.
  const std::size_t title = json.find("\"Title\": ");
  return json.substr(0, title) + json.substr(json.find('\n', title));
}

// The base fixture's SetUp runs before the table is written, so every test starts from the same
// t.lmq built from kTable.
class ScenariosTest : public LumaqBatchTest {
 protected:
  void SetUp() override {
    LumaqBatchTest::SetUp();
    WriteTable("t.lmq", kTable);
  }
  // A small sweep that runs in a moment and reaches extinctions at the higher values.
  const Args kSweep = {"--years",     "30",
                       "--trials",    "60",
                       "--seed",      "4242",
                       "--threshold", "40",
                       "--set",       "females:0-15=3",
                       "--sweep",     "added:0-14=0,8,16",
                       "--sweep",     "births:4=30,50"};
};

// Runs the same seeded run with and without --analyze, once as text and once as --json with a
// summary, and checks the analysis only adds output.
TEST_F(ScenariosTest, AnalyzeAddsTheAnalysisAndChangesNothingElse) {
  const Args run = {"--years", "5", "--trials", "3", "--seed", "9", "t.lmq"};
  const Result plain = Run(run);
  Args analyzed = run;
  analyzed.push_back("--analyze");
  const Result with = Run(analyzed);
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(with.status, 0) << with.err;
  // 44 is the length of the heading line with its two newlines (1 + 42 + 1), so the analyzed
  // output must start with the plain output unchanged, followed by the heading.
  EXPECT_EQ(with.out.substr(0, plain.out.size() + 44),
            plain.out + "\nAnalysis of the table as the model uses it\n");
  EXPECT_NE(with.out.find("  lambda (yearly growth factor)           "), std::string::npos);

  Args json = run;
  json.push_back("--json");
  const Result json_plain = Run(json);
  json.insert(json.end(), {"--analyze", "--summary", "s.json"});
  const Result json_with = Run(json);
  ASSERT_EQ(json_with.status, 0) << json_with.err;
  // With --json, stdout is identical with and without --analyze; the analysis appears only in the
  // summary file.
  EXPECT_EQ(json_with.out, json_plain.out);
  const Json summary = Json::parse(ReadFile(dir_ / "s.json"));
  // The run had one seed, 9, and the summary records it as a one-element array.
  EXPECT_EQ(summary.at("seeds"), Json::array({9}));
  // The analysis follows the run's keys, before the results.
  const std::vector<std::string> keys = Keys(summary);
  const auto seeds = std::find(keys.begin(), keys.end(), "seeds");
  ASSERT_NE(seeds, keys.end());
  // The key right after "seeds" must be "analysis", which pins its place in the summary, not just
  // its presence.
  EXPECT_EQ(*(seeds + 1), "analysis");
  const Json& analysis = summary.at("analysis");
  EXPECT_EQ(Keys(analysis), (std::vector<std::string>{
                                "lambda", "r", "R0", "generation_time", "stable_age_distribution",
                                "reproductive_values", "sensitivities", "elasticities",
                                "stopping_added_mortality", "projection_matrix"}));
  for (const char* key : {"lambda", "r", "R0", "generation_time"})
    EXPECT_TRUE(analysis.at(key).is_number()) << key;
  for (const char* key : {"stable_age_distribution", "reproductive_values"})
    EXPECT_EQ(analysis.at(key).size(), 16u) << key;
  for (const char* key : {"sensitivities", "elasticities"})
    EXPECT_EQ(Keys(analysis.at(key)), (std::vector<std::string>{"survival", "birth"})) << key;
  // The table grows: some added mortality stops it, less than all.
  ASSERT_TRUE(analysis.at("stopping_added_mortality").is_number());
  // Strictly between 0 and 1: a zero or a full added mortality would mean the table does not grow,
  // or that no mortality short of all stops it.
  EXPECT_GT(analysis.at("stopping_added_mortality").get<double>(), 0);
  EXPECT_LT(analysis.at("stopping_added_mortality").get<double>(), 1);
  // Without --analyze, a summary written to stdout ("-") has no analysis key at all.
  EXPECT_FALSE(Json::parse(Run({"--summary", "-", "t.lmq"}).out).contains("analysis"));
}

// A --set is the edit a user types: the same run as from a file holding the texts, but for
// the title, which the reset of an edit empties.
TEST_F(ScenariosTest, SetIsATypedEditOfTheTable) {
  // Row 1 columns 0 to 14 get the same text as "added:0-14=7.5", and row 3 column 3 the text of
  // "females:3= 9x" with its leading space and letter, so the file holds exactly the characters
  // the two --set options type.
  std::array<Row, 4> edited = kTable;
  for (int c = 0; c < 15; ++c) edited[1][c] = "7.5";
  edited[3][3] = " 9x";
  WriteTable("edited.lmq", edited);
  const Args run = {"--json", "--years", "10", "--trials", "20", "--seed", "5"};
  Args set = run;
  set.insert(set.end(), {"--set", "added:0-14=7.5", "--set", "females:3= 9x", "t.lmq"});
  Args file = run;
  file.push_back("edited.lmq");
  const Result by_set = Run(set);
  const Result by_file = Run(file);
  ASSERT_EQ(by_set.status, 0) << by_set.err;
  // The --set run's title ends in empty parentheses, so the titles differ and the reports are
  // compared without them.
  EXPECT_NE(by_set.out.find("\"Title\": \"Selkarn population growth ()\""), std::string::npos);
  EXPECT_EQ(WithoutTitle(by_set.out), WithoutTitle(by_file.out));
  // Saved after the presses: the same table, with the population the run put back.
  set.insert(set.end() - 1, {"--save", "from_set.lmq"});
  file.insert(file.end() - 1, {"--save", "from_file.lmq"});
  ASSERT_EQ(Run(set).status, 0);
  ASSERT_EQ(Run(file).status, 0);
  EXPECT_EQ(ReadFile(dir_ / "from_set.lmq"), ReadFile(dir_ / "from_file.lmq"));
  // The saved table has CRLF line endings, with each 7.5 on its own line.
  EXPECT_NE(ReadFile(dir_ / "from_set.lmq").find("\r\n7.5\r\n7.5\r\n"), std::string::npos);
}

// A table that overflows is a run error (status 1, nothing on stdout), not a usage error.
TEST_F(ScenariosTest, AFaultOfTheTableIsTheUsualError) {
  const Result result = Run({"--set", "natural:4=1e39", "t.lmq"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Floating point overflow.\n");
  const Result sweep = Run({"--sweep", "natural:4=5,1e39,2e39", "--jobs", "2", "t.lmq"});
  EXPECT_EQ(sweep.status, 1);
  EXPECT_EQ(sweep.out, "");
  // In a sweep, the same message gains the program name, the scenario's number and its setting;
  // even with two jobs, stderr holds exactly this one line, for scenario 2.
  EXPECT_EQ(sweep.err, "lumaq-batch: scenario 2 (natural:4=1e39): Floating point overflow.\n");
}

// Each malformed option must exit with status 2 before anything runs, and stderr must start with
// the message that names the bad text.
TEST_F(ScenariosTest, BadSpecsAreUsageErrorsThatNameTheProblem) {
  const struct {
    Args args;
    const char* message;
  } cases[] = {
      {{"--set", "mortality:3=5"}, "--set: unknown row \"mortality\" in \"mortality:3\""},
      {{"--set", "added:16=5"}, "--set: bad age class \"16\" in \"added:16\" (a class is 0 to 15)"},
      {{"--set", "added:9-2=5"}, "--set: the classes \"9-2\" in \"added:9-2\" run backwards"},
      {{"--set", "added:3"}, "--set: \"added:3\" is not ROW:CLASSES=TEXT"},
      {{"--sweep", "added:0-14=1,,2"}, "--sweep: an empty value in \"added:0-14=1,,2\""},
      {{"--sweep", "added=1,2"}, "--sweep: \"added\" is not ROW:CLASSES"},
      {{"--sweep", "added:1=1", "--sweep", "added:2=1", "--sweep", "added:3=1"},
       "--sweep: at most two parameters are swept"},
      {{"--sweep-csv", "s.csv"}, "--sweep-csv needs --sweep"},
      {{"--jobs", "2"}, "--jobs needs --sweep"},
      {{"--sweep", "added:1=1", "--jobs", "0"}, "--jobs needs a number from 1 to 1024, not \"0\""},
      {{"--sweep", "added:1=1,2", "--seed", "1", "--scenario", "3"},
       "--scenario 3: the sweep has 2 scenarios"},
      {{"--sweep", "added:1=1,2", "--scenario", "2"},
       "--scenario needs --seed: every scenario of a sweep runs with the same seeds"},
      {{"--sweep", "added:1=1", "--json"}, "--json cannot be combined with --sweep"},
      {{"--sweep", "added:1=1", "--trajectories", "t.csv"},
       "--trajectories cannot be combined with --sweep"},
      {{"--merge-summaries", "m.csv"}, "--merge-summaries needs the summary files to merge"},
  };
  for (const auto& c : cases) {
    Args args = c.args;
    // --merge-summaries takes summary files as its arguments, so it gets no table path; leaving
    // the path off keeps its case one with no files to merge.
    const bool merge = args.front() == "--merge-summaries";
    if (!merge) args.push_back("t.lmq");
    SCOPED_TRACE(c.message);
    const Result result = Run(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    // rfind at position 0 tests for a prefix: only the start of stderr is checked, and any text
    // after the message is allowed.
    EXPECT_EQ(result.err.rfind(std::string("lumaq-batch: ") + c.message, 0), 0u) << result.err;
  }
}

// Common random numbers: a scenario's row is what a separate run with its --set and the same
// seed gives.
TEST_F(ScenariosTest, SweepRowEqualsASeparateRunWithItsSetting) {
  // Each of the sweep's six scenarios is checked against a separate --analyze run that fixes both
  // swept values through --set, using the same seed and options.
  Args sweep = kSweep;
  sweep.insert(sweep.end(), {"--sweep-csv", "sweep.csv", "t.lmq"});
  const Result result = Run(sweep);
  ASSERT_EQ(result.status, 0) << result.err;
  const auto rows = CsvRows(ReadFile(dir_ / "sweep.csv"));
  // One header row plus 3 added values times 2 births values gives 7 rows.
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0], (Row{"added:0-14", "births:4", "lambda", "stopping_added_mortality",
                          "extinctions", "extinction_probability", "ci95_low", "ci95_high",
                          "growth_mean", "growth_variance", "final_total_median",
                          "quasi_extinction_probability", "stochastic_r"}));
  int extinctions_seen = 0;
  for (std::size_t s = 1; s <= 6; ++s) {
    const Row& row = rows[s];
    SCOPED_TRACE("scenario " + std::to_string(s) + ": " + row[0] + ", " + row[1]);
    ASSERT_EQ(row.size(), 13u);
    // The two --set options for the swept rows come after the common females --set, reproducing
    // scenario s from the CSV's first two fields.
    const Result single =
        Run({"--years", "30", "--trials", "60", "--seed", "4242", "--threshold", "40", "--set",
             "females:0-15=3", "--set", "added:0-14=" + row[0], "--set", "births:4=" + row[1],
             "--analyze", "--summary", "-", "t.lmq"});
    ASSERT_EQ(single.status, 0) << single.err;
    const Json summary = Json::parse(single.out);
    const Json& analysis = summary.at("analysis");
    // A single run without a sweep gives exactly one entry in results, whose fields map to the CSV
    // columns.
    ASSERT_EQ(summary.at("results").size(), 1u);
    const Json& press = summary.at("results")[0];
    ExpectField(row[2], analysis.at("lambda"), "lambda");
    ExpectField(row[3], analysis.at("stopping_added_mortality"), "stopping_added_mortality");
    ExpectField(row[4], press.at("extinctions"), "extinctions");
    ExpectField(row[5], press.at("extinction_probability").at("estimate"),
                "extinction_probability");
    ExpectField(row[6], press.at("extinction_probability").at("ci95_low"), "ci95_low");
    ExpectField(row[7], press.at("extinction_probability").at("ci95_high"), "ci95_high");
    ExpectField(row[8], press.at("growth").at("mean"), "growth_mean");
    ExpectField(row[9], press.at("growth").at("variance"), "growth_variance");
    ExpectField(row[10], press.at("final_total").at("median"), "final_total_median");
    ExpectField(row[11], press.at("quasi_extinction").at("probability").at("estimate"),
                "quasi_extinction_probability");
    ExpectField(row[12], press.at("stochastic_r").at("mean"), "stochastic_r");
    // std::atoi reads the extinctions field; an empty field adds 0.
    extinctions_seen += std::atoi(row[4].c_str());
  }
  EXPECT_GT(extinctions_seen, 0);  // the sweep reaches the risks it is meant to compare
  // The values' order: the last parameter changes fastest.
  EXPECT_EQ(rows[2][0] + " " + rows[2][1], "0 50");
  EXPECT_EQ(rows[3][0] + " " + rows[3][1], "8 30");
}

// Runs the same sweep with 1, 2 and 3 jobs, writing each run's CSV and summary to files named by
// its job count.
TEST_F(ScenariosTest, JobsDoNotChangeTheResults) {
  std::vector<Result> runs;
  for (const char* jobs : {"1", "2", "3"}) {
    Args sweep = kSweep;
    sweep.insert(sweep.end(), {"--jobs", jobs, "--sweep-csv", std::string("s") + jobs + ".csv",
                               "--summary", std::string("s") + jobs + ".json", "t.lmq"});
    runs.push_back(Run(sweep));
    ASSERT_EQ(runs.back().status, 0) << runs.back().err;
  }
  for (const char* jobs : {"2", "3"}) {
    SCOPED_TRACE(jobs);
    // The CSVs must match byte for byte, whatever the number of jobs.
    EXPECT_EQ(ReadFile(dir_ / (std::string("s") + jobs + ".csv")), ReadFile(dir_ / "s1.csv"));
    // The same but for the command line the summary records.
    const auto results = [](const std::string& summary) {
      // Everything from the command_line key on is dropped, because the command line names a
      // different --jobs value and different files in each run.
      return summary.substr(0, summary.find("  \"command_line\": "));
    };
    EXPECT_EQ(results(ReadFile(dir_ / (std::string("s") + jobs + ".json"))),
              results(ReadFile(dir_ / "s1.json")));
  }
  EXPECT_EQ(runs[1].out, runs[0].out);
  // The printed table starts with the two swept parameters' names, separated by two spaces.
  EXPECT_EQ(runs[0].out.substr(0, 20), "added:0-14  births:4");
}

TEST_F(ScenariosTest, GnuParallelRunsTheJobsAndTheMergeGivesTheSameCsv) {
  // command -v exits with a nonzero status when parallel is not on the PATH, and the test is then
  // skipped.
  if (std::system("command -v parallel >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "GNU parallel is not installed (tools/install-deps.sh installs it)";
  Args sweep = kSweep;
  sweep.insert(sweep.end(), {"--sweep-csv", "in_process.csv", "t.lmq"});
  ASSERT_EQ(Run(sweep).status, 0);

  Args emit = kSweep;
  // --emit-jobs prints one command per scenario; each command runs a single --scenario and writes
  // its summary under the given name with _N added.
  emit.insert(emit.end(), {"--summary", "scenario.json", "--emit-jobs", "t.lmq"});
  const Result jobs = Run(emit);
  ASSERT_EQ(jobs.status, 0) << jobs.err;
  // CsvRows is used here only to count the lines: one command per scenario, six in all.
  ASSERT_EQ(CsvRows(jobs.out).size(), 6u);
  EXPECT_NE(jobs.out.find(" --scenario 6 --summary scenario_6.json -- " +
                          (dir_ / "t.lmq").string() + "\n"),
            std::string::npos)
      << jobs.out;
  EXPECT_EQ(fs::exists(dir_ / "scenario_1.json"), false);  // printed, not run
  { std::ofstream(dir_ / "jobs.txt") << jobs.out; }
  // Two jobs at a time from the test directory; parallel's output goes to parallel.out so that a
  // failure can show it.
  ASSERT_EQ(std::system(("cd " + Quote(dir_.string()) +
                         " && parallel --will-cite -j2 < jobs.txt > parallel.out 2>&1")
                            .c_str()),
            0)
      << ReadFile(dir_ / "parallel.out");
  // The summaries are given out of order; the merged CSV must still match the in-process sweep
  // byte for byte, so the merge orders the rows by scenario number.
  const Result merge =
      Run({"--merge-summaries", "merged.csv", "scenario_5.json", "scenario_2.json",
           "scenario_6.json", "scenario_1.json", "scenario_4.json", "scenario_3.json"});
  ASSERT_EQ(merge.status, 0) << merge.err;
  // When the merge writes to a file, nothing goes to stdout; with "-", the CSV itself is the
  // output.
  EXPECT_EQ(merge.out, "");
  EXPECT_EQ(ReadFile(dir_ / "merged.csv"), ReadFile(dir_ / "in_process.csv"));
  EXPECT_EQ(Run({"--merge-summaries", "-", "scenario_3.json", "scenario_6.json", "scenario_1.json",
                 "scenario_2.json", "scenario_4.json", "scenario_5.json"})
                .out,
            ReadFile(dir_ / "in_process.csv"));
}

TEST_F(ScenariosTest, MergeNamesWhatIsMissingOrForeign) {
  Args emit = kSweep;
  // Scenarios 1, 2 and 4 are run one at a time; --scenario is allowed because kSweep fixes --seed.
  for (const char* scenario : {"1", "2", "4"}) {
    Args one = kSweep;
    one.insert(one.end(), {"--scenario", scenario, "--summary",
                           std::string("p") + scenario + ".json", "t.lmq"});
    ASSERT_EQ(Run(one).status, 0);
  }
  { std::ofstream(dir_ / "merged.csv") << "former\n"; }
  const struct {
    Args files;
    std::string message;
  } cases[] = {
      {{"p1.json", "p2.json", "p4.json"},
       "scenario 3 of 6 (added:0-14=8, births:4=30) is in none of the summaries"},
      {{"p1.json", "gone.json"}, "cannot read gone.json: No such file or directory"},
      {{"p1.json", "t.lmq"},
       "t.lmq: not the summary of a sweep (lumaq-batch --sweep ... --summary)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Args args = {"--merge-summaries", "merged.csv"};
    args.insert(args.end(), c.files.begin(), c.files.end());
    const Result result = Run(args);
    // These are run errors with status 1, not usage errors.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "lumaq-batch: " + c.message + "\n");
    EXPECT_EQ(ReadFile(dir_ / "merged.csv"), "former\n");
  }
  // A scenario of the same sweep with another seed is foreign.
  Args other = kSweep;
  // Index 5 of kSweep is the value after --seed, so this changes the seed from 4242 to 4243.
  other[5] = "4243";
  other.insert(other.end(), {"--scenario", "3", "--summary", "other.json", "t.lmq"});
  ASSERT_EQ(Run(other).status, 0);
  // The mismatch is named against the first file given, with the key that differs.
  EXPECT_EQ(Run({"--merge-summaries", "merged.csv", "p1.json", "other.json"}).err,
            "lumaq-batch: other.json: from another sweep than p1.json (its \"seeds\" differs)\n");
}

}  // namespace
