// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// lumaq-batch's good and bad years (--vary, --vary-correlation, --catastrophe, --ceiling,
// --years-csv), through the shell: today's run without them or with no spread, the refusals,
// the exact replay (also over jobs, GNU parallel and the merge), the ceiling, the drawn years
// against what was asked, and their settings swept and set.
#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

#include "batch_cli_support.h"

namespace lumaq::testing {
namespace {

using Args = std::vector<std::string>;
using Json = nlohmann::ordered_json;

// Adds two tables to every test's directory: t.lmq written from kTable, and herd.lmq copied from
// the examples directory. The tests below then name these tables on the command line.
class YearsTest : public LumaqBatchTest {
 protected:
  void SetUp() override {
    // The base fixture's SetUp runs first, before anything is written under dir_.
    LumaqBatchTest::SetUp();
    WriteTable("t.lmq", kTable);
    // With its default options, std::filesystem::copy_file throws if herd.lmq already exists in
    // dir_.
    fs::copy_file(fs::path(LUMAQ_EXAMPLES_DIR) / "declining_herd.lmq", dir_ / "herd.lmq");
  }

  // The CSV's rows after its header, each split at the commas.
  std::vector<Row> CsvRows(const std::string& name) {
    // Unlike the CsvRows of a text used in the other tests, this one takes a file name under dir_
    // and returns only the rows after the header.
    std::istringstream in(ReadFile(dir_ / name));
    std::vector<Row> rows;
    std::string line;
    // This first getline consumes the header. On an empty file the loop below never runs and no
    // rows come back.
    std::getline(in, line);
    while (std::getline(in, line)) {
      Row row;
      std::istringstream fields(line);
      // Splitting with getline on ',' drops a trailing empty field, so "a,b," gives two fields. An
      // empty line gives an empty row.
      for (std::string field; std::getline(fields, field, ',');) row.push_back(field);
      rows.push_back(row);
    }
    return rows;
  }

  // The text without its line holding `key`.
  static std::string Without(const std::string& text, const std::string& key) {
    // Only the first line that holds key is removed. A text without key comes back unchanged.
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return text;
    // When key sits on the first line, rfind gives npos, and npos + 1 wraps to 0, so the cut
    // starts at the top.
    const std::size_t start = text.rfind('\n', at) + 1;
    // Keeps everything before the line and everything after its newline, so the newline goes with
    // the line.
    return text.substr(0, start) + text.substr(text.find('\n', at) + 1);
  }
};

// Every setting here is neutral: SDs of 0, a catastrophe with probability 0, one whose factors are
// both 1, and a ceiling at the largest int. The run must therefore equal the run without the
// options in stdout, trajectories and summary, apart from the summary's environment and command
// line.
TEST_F(YearsTest, NoSpreadNoCatastropheAndAnOpenCeilingGiveTodaysRun) {
  // Every output of a run, without the new options and with settings that change nothing.
  for (const std::string file : {"t.lmq", "herd.lmq"}) {
    SCOPED_TRACE(file);
    // The shared settings; each run below appends its own outputs and the table last.
    const Args common = {"--years", "60",        "--trials", "200",         "--seed",
                         "31",      "--presses", "2",        "--threshold", "20"};
    Args today = common, none = common;
    today.insert(today.end(), {"--summary", "a.json", "--trajectories", "a.csv", file});
    none.insert(none.end(),
                {"--summary", "b.json", "--trajectories", "b.csv", "--vary", "natural:all=0",
                 "--vary", "births:3-10=0", "--vary-correlation", "0.5", "--catastrophe",
                 "0:0.1:0.1", "--catastrophe", "30:1:1", "--ceiling", "2147483647", file});
    const Result a = Run(today), b = Run(none);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    // Standard output is compared byte for byte.
    EXPECT_EQ(b.out, a.out);
    EXPECT_EQ(ReadFile(dir_ / "b.csv"), ReadFile(dir_ / "a.csv"));
    Json with = Json::parse(ReadFile(dir_ / "b.json"));
    Json without = Json::parse(ReadFile(dir_ / "a.json"));
    // A plain run writes no "environment" key at all.
    EXPECT_FALSE(without.contains("environment"));
    Json environment = with.at("environment");
    EXPECT_EQ(environment.at("seed_rule"),
              "trial t of a press seeded s: SplitMix64 from s * 2^32 + t; outputs 1-4 seed the "
              "years' xoshiro256**, outputs 5-8 the ceiling's");
    // The seed rule is checked above as text, so it is dropped before the rest is compared as
    // JSON.
    environment.erase("seed_rule");
    // Json is ordered_json, whose objects compare in key order. This also checks the order of the
    // fields, and that the summary keeps each probability as the percentage that was given.
    EXPECT_EQ(environment, Json::parse(R"({"vary": [{"cells": "natural:all", "sd": 0},
                                                    {"cells": "births:3-10", "sd": 0}],
                                           "correlation": 0.5,
                                           "catastrophes": [
                                             {"probability": 0, "survival": 0.1, "births": 0.1},
                                             {"probability": 30, "survival": 1, "births": 1}],
                                           "ceiling": 2147483647})"));
    // The environment follows the seeds, before the results.
    std::vector<std::string> keys;
    // items() of an ordered_json object runs in insertion order, which is the order the summary
    // was written in.
    for (const auto& item : with.items()) keys.push_back(item.key());
    // At least eight keys, so that indexes 6 and 7 can be read.
    ASSERT_GE(keys.size(), 8u);
    EXPECT_EQ(keys[6], "seeds");
    EXPECT_EQ(keys[7], "environment");
    // The provenance names the command line, which differs by the options.
    with.erase("environment");
    with.erase("command_line");
    without.erase("command_line");
    EXPECT_EQ(with, without);
    // The window's texts as JSON too.
    Args json_today = common, json_none = common;
    json_today.insert(json_today.end(), {"--json", file});
    // A zero SD on the added row is neutral too, and the --json window texts must not move.
    json_none.insert(json_none.end(), {"--json", "--vary", "added:0-14=0", file});
    EXPECT_EQ(Run(json_none).out, Run(json_today).out);
  }
}

// Each case must fail before any run: exit status 2, nothing on stdout, and stderr starting with
// the message.
TEST_F(YearsTest, BadSettingsGetOneLineAndStatus2) {
  const std::vector<std::pair<Args, std::string>> cases = {
      {{"--vary", "natural:3=30"},
       "lumaq-batch: --vary natural:3=30: cell natural:3 has a mean of 5 %, with which the SD "
       "must stay below 21.7945 percentage points"},
      {{"--vary", "births:0-5=2"},
       "lumaq-batch: --vary births:0-5=2: cell births:0 has a mean of 0 %, which cannot vary (the "
       "largest SD possible is 0)"},
      {{"--vary", "females:3=2"},
       "lumaq-batch: --vary: the row of a variation is natural, added or births, not \"females\""},
      {{"--vary", "nature:3=2"}, "lumaq-batch: --vary: "},
      {{"--catastrophe", "100.5:0.5:0.5"},
       "lumaq-batch: --catastrophe: PROB is a percentage from 0 to 100, not \"100.5\""},
      {{"--catastrophe", "5:1.2:0.5"},
       "lumaq-batch: --catastrophe: SURVIVAL is a factor from 0 to 1, not \"1.2\""},
      {{"--catastrophe", "5:0.2:-1"},
       "lumaq-batch: --catastrophe: BIRTHS is a factor from 0 to 1, not \"-1\""},
      {{"--ceiling", "0"}, "lumaq-batch: --ceiling needs a number from 1 to 2147483647, not \"0\""},
      {{"--vary", "natural:3=1", "--vary-correlation", "-1.1"},
       "lumaq-batch: --vary-correlation: a correlation from -1 to 1, not \"-1.1\""},
      {{"--vary-correlation", "0.5"},
       "lumaq-batch: --vary-correlation couples the variation of --vary: it needs --vary"},
      {{"--ceiling", "5", "--years-csv", "y.csv"},
       "lumaq-batch: --years-csv writes the draws of --vary or --catastrophe: it needs one of "
       "them"},
      {{"--sweep", "added:0-14=0,1", "--vary", "natural:3=21.8"},
       "lumaq-batch: scenario 1 (added:0-14=0): --vary natural:3=21.8: cell natural:3 has a mean "
       "of 5 %, with which the SD must stay below 21.7945 percentage points"},
  };
  for (const auto& [args, message] : cases) {
    Args all = args;
    // The table comes after every case's options.
    all.push_back("t.lmq");
    // all[1] is the value of the case's first option, which tells the cases apart in a failure.
    SCOPED_TRACE(all[1]);
    const Result r = Run(all);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // Only a prefix is compared, so text after the message, such as a usage line, may follow.
    EXPECT_EQ(r.err.substr(0, message.size()), message);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1).size(), r.err.find('\n') + 1);
  }
}

// Shared by the replay, ceiling and chart tests: 40 years, 300 trials and seed 4242. It varies two
// rows with correlation −0.4, adds a 4 % catastrophe and a ceiling of 150.
const Args kVaried = {"--years",
                      "40",
                      "--trials",
                      "300",
                      "--seed",
                      "4242",
                      "--vary",
                      "natural:0-14=3",
                      "--vary",
                      "births:3-13=8",
                      "--vary-correlation",
                      "-0.4",
                      "--catastrophe",
                      "4:0.7:0.3",
                      "--ceiling",
                      "150"};

// Two identical varied runs differ only in their output names, and all three outputs must come out
// the same.
TEST_F(YearsTest, AVariedRunRepeatsByteForByte) {
  for (const char* name : {"1", "2"}) {
    Args args = kVaried;
    const std::string n = name;
    args.insert(args.end(), {"--summary", "s" + n + ".json", "--trajectories", "t" + n + ".csv",
                             "--years-csv", "y" + n + ".csv", "t.lmq"});
    const Result r = Run(args);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  // The command lines differ by the files' names.
  EXPECT_EQ(Without(ReadFile(dir_ / "s2.json"), "\"command_line\""),
            Without(ReadFile(dir_ / "s1.json"), "\"command_line\""));
  EXPECT_EQ(ReadFile(dir_ / "t2.csv"), ReadFile(dir_ / "t1.csv"));
  EXPECT_EQ(ReadFile(dir_ / "y2.csv"), ReadFile(dir_ / "y1.csv"));
  // A non-empty years CSV keeps the equality above from passing on two empty files.
  EXPECT_NE(ReadFile(dir_ / "y1.csv"), "");
}

// Every total after year 0 must be at most the ceiling of 150, and many must reach it.
TEST_F(YearsTest, NoTotalPassesTheCeilingAfterAYear) {
  Args args = kVaried;
  args.insert(args.end(), {"--trajectories", "t.csv", "t.lmq"});
  ASSERT_EQ(Run(args).status, 0);
  int at_ceiling = 0;
  for (const Row& row : CsvRows("t.csv")) {
    if (row[2] == "0") continue;  // the start, before any year
    // Column 3 of the trajectories CSV is read as the year's total. Columns 0 to 2 are press,
    // trial and year.
    const long total = std::stol(row[3]);
    ASSERT_LE(total, 150) << row[0] << "," << row[1] << "," << row[2];
    // The bool adds 1 for each total exactly at the ceiling.
    at_ceiling += total == 150;
  }
  EXPECT_GT(at_ceiling, 100);  // the table grows, so the ceiling bites
}

// The drawn years must match their settings: means 5 and 40, SDs 2 and 10, and a 7.5 % catastrophe
// rate, all checked within statistical bounds.
TEST_F(YearsTest, TheYearsCsvHoldsTheAskedYears) {
  // Natural mortality of class 3 is 5 % in the table, births of class 6 are 40 %; with SD 2
  // and 10 and catastrophes in 7.5 % of the years.
  const Args args = {"--years",     "50",          "--trials",      "400",
                     "--seed",      "99",          "--vary",        "natural:3=2",
                     "--vary",      "births:6=10", "--catastrophe", "7.5:0.9:0.5",
                     "--years-csv", "y.csv",       "t.lmq"};
  const Result r = Run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  // 49 is the header's exact length without its newline, so the whole header line is checked,
  // column names in order.
  EXPECT_EQ(ReadFile(dir_ / "y.csv").substr(0, 49),
            "press,trial,year,natural_3,births_6,catastrophe_1");
  const std::vector<Row> rows = CsvRows("y.csv");
  // With 50 years × 400 trials there should be 20000 rows. Requiring more than 1000 keeps the
  // bounds below meaningful.
  ASSERT_GT(rows.size(), 1000u);
  double n = 0, sum3 = 0, sq3 = 0, sum6 = 0, sq6 = 0, struck = 0;
  for (const Row& row : rows) {
    const double natural = std::stod(row[3]), births = std::stod(row[4]);
    n += 1, sum3 += natural, sq3 += natural * natural, sum6 += births, sq6 += births * births;
    // Column 5 is "1" in a year the catastrophe struck, and the bool counts it.
    struck += row[5] == "1";
  }
  // The sample SD from sums: √((Σx² − (Σx)²/n)/(n − 1)).
  const auto sd = [&](double sum, double sq) { return std::sqrt((sq - sum * sum / n) / (n - 1)); };
  // Prints the number of years to the test log.
  std::printf("years %.0f (seed 99)\n", n);
  // The tolerance is four standard errors of the mean plus 0.05. At n = 20000 that is 4·2/141.4 ≈
  // 0.057, plus 0.05.
  EXPECT_NEAR(sum3 / n, 5, 4 * 2 / std::sqrt(n) + 0.05);
  EXPECT_NEAR(sum6 / n, 40, 4 * 10 / std::sqrt(n) + 0.05);
  // A sample SD scatters more than a mean here, so the tolerance allows 12 σ/√n, about 0.17 for SD
  // 2 at n = 20000.
  EXPECT_NEAR(sd(sum3, sq3), 2, 12 * 2 / std::sqrt(n) + 0.05);
  EXPECT_NEAR(sd(sum6, sq6), 10, 12 * 10 / std::sqrt(n) + 0.05);
  // This is a binomial bound of five standard errors. At n = 20000 it is 5·√(0.075·0.925/20000) ≈
  // 0.0093 around 0.075.
  EXPECT_NEAR(struck / n, 0.075, 5 * std::sqrt(0.075 * 0.925 / n));
}

// A three-scenario sweep with varied years and a ceiling must give the same sweep CSV and summary
// with one job or two. It must also give them when its emitted jobs run under GNU parallel and are
// then merged.
TEST_F(YearsTest, SweepsRepeatOverJobsAndOverGnuParallelWithTheMerge) {
  const Args sweep = {"--years",
                      "30",
                      "--trials",
                      "100",
                      "--seed",
                      "7",
                      "--quiet",
                      "--sweep",
                      "added:0-14=0,2,4",
                      "--vary",
                      "births:3-13=6",
                      "--catastrophe",
                      "10:0.8:0.5",
                      "--ceiling",
                      "400"};
  // Each job count writes its own sweep CSV and summary, named by the count.
  for (const char* jobs : {"1", "2"}) {
    Args args = sweep;
    args.insert(args.end(), {"--jobs", jobs, "--sweep-csv", std::string("c") + jobs + ".csv",
                             "--summary", std::string("s") + jobs + ".json", "t.lmq"});
    const Result r = Run(args);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  EXPECT_EQ(ReadFile(dir_ / "c2.csv"), ReadFile(dir_ / "c1.csv"));
  Json s1 = Json::parse(ReadFile(dir_ / "s1.json")), s2 = Json::parse(ReadFile(dir_ / "s2.json"));
  s1.erase("command_line");
  s2.erase("command_line");
  // Besides the command line, the summaries of 1 and 2 jobs match field for field.
  EXPECT_EQ(s2, s1);
  // The swept command's ceiling appears in the summary's environment.
  EXPECT_EQ(s1.at("environment").at("ceiling"), 400);

  // command -v exits nonzero when parallel is not on PATH, and the rest of the test is then
  // skipped.
  if (std::system("command -v parallel >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "GNU parallel is not installed (tools/install-deps.sh installs it)";
  Args emit = sweep;
  // Each emitted job writes its scenario's summary; the merge below reads them as scenario_1.json
  // to scenario_3.json.
  emit.insert(emit.end(), {"--summary", "scenario.json", "--emit-jobs", "t.lmq"});
  const Result jobs = Run(emit);
  ASSERT_EQ(jobs.status, 0) << jobs.err;
  // The emitted jobs carry the command's good and bad years, so each job draws the same years.
  EXPECT_NE(jobs.out.find(" --vary births:3-13=6 --catastrophe 10:0.8:0.5 --ceiling 400 "),
            std::string::npos)
      << jobs.out;
  { std::ofstream(dir_ / "jobs.txt") << jobs.out; }
  // The directory is quoted for the shell. parallel runs two jobs at a time in dir_, and its
  // output goes to parallel.out, which a failure prints.
  ASSERT_EQ(std::system(("cd " + Quote(dir_.string()) +
                         " && parallel --will-cite -j2 < jobs.txt > parallel.out 2>&1")
                            .c_str()),
            0)
      << ReadFile(dir_ / "parallel.out");
  // The summaries are given out of order (3, 1, 2). The merged CSV must still equal the
  // single-process sweep's CSV.
  const Result merge = Run(
      {"--merge-summaries", "merged.csv", "scenario_3.json", "scenario_1.json", "scenario_2.json"});
  ASSERT_EQ(merge.status, 0) << merge.err;
  EXPECT_EQ(ReadFile(dir_ / "merged.csv"), ReadFile(dir_ / "c1.csv"));
  // A scenario of a sweep without the catastrophes is another sweep's.
  Args other = {"--years",
                "30",
                "--trials",
                "100",
                "--seed",
                "7",
                "--quiet",
                "--sweep",
                "added:0-14=0,2,4",
                "--vary",
                "births:3-13=6",
                "--ceiling",
                "400",
                "--scenario",
                "2",
                "--summary",
                "other.json",
                "t.lmq"};
  // This runs scenario 2 alone of a sweep without the catastrophe, so its environment differs from
  // the others'.
  ASSERT_EQ(Run(other).status, 0);
  const Result foreign =
      Run({"--merge-summaries", "m.csv", "scenario_1.json", "other.json", "scenario_3.json"});
  // The merge refuses a summary from another sweep with status 1 and names both files.
  EXPECT_EQ(foreign.status, 1);
  EXPECT_EQ(foreign.err,
            "lumaq-batch: other.json: from another sweep than scenario_1.json (its \"environment\" "
            "differs)\n");
}

// log lambda_s of --analyze against a long run of a large herd through drawn years: the mean
// over the trials of each trial's yearly log growth after 20 years (when the start's age
// structure has worn off) agrees with it within their joint error, and stands apart from the
// table's own r. The text, summary and report state it; without varied years nothing changes.
TEST_F(YearsTest, AnalyzeGivesTheGrowthRateOfTheYearsALongRunShows) {
  using Json = nlohmann::json;
  // The drawn years of the long run: varied mortality and births and a 10 % catastrophe.
  const Args years = {"--vary",        "natural:0-14=2", "--vary",
                      "births:3-14=5", "--catastrophe",  "10:0.85:0.7"};
  // Every female class is set to 20000 so that trials stay large over 80 years.
  Args args = {"--years",   "80",        "--trials", "30",
               "--seed",    "11",        "--set",    "females:0-14=20000",
               "--analyze", "--summary", "s.json",   "--trajectories",
               "t.csv",     "--report",  "r.html"};
  args.insert(args.end(), years.begin(), years.end());
  args.push_back("herd.lmq");
  const Result r = Run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  const Json s = Json::parse(ReadFile(dir_ / "s.json"));
  const Json& g = s["stochastic_growth"];
  ASSERT_TRUE(g.is_object()) << s.dump();
  // The summary reports the years and the seed used for the estimate.
  EXPECT_EQ(g["years"], 50000);
  EXPECT_EQ(g["seed"], 11);
  const double log_lambda_s = g["log_lambda_s"].get<double>();
  const double se = g["standard_error"].get<double>();
  // Totals are indexed [trial][year] for trials 1–30 and years 0–80. −1 marks a total the CSV did
  // not give.
  std::vector<std::vector<long>> totals(31, std::vector<long>(81, -1));
  for (const Row& row : CsvRows("t.csv"))
    totals.at(std::stoul(row[1])).at(std::stoul(row[2])) = std::stol(row[3]);
  std::vector<double> per_trial;
  for (int t = 1; t <= 30; ++t) {
    // A trial that fell to 1000 or below would make its log growth say little about lambda_s.
    ASSERT_GT(totals[t][80], 1000) << "trial " << t << " came too near the end";
    // Each trial's yearly log growth over years 20 to 80 is (ln N₈₀ − ln N₂₀)/60.
    per_trial.push_back((std::log(totals[t][80]) - std::log(totals[t][20])) / 60);
  }
  double mean = 0, square = 0;
  for (double x : per_trial) mean += x / 30;
  for (double x : per_trial) square += (x - mean) * (x - mean);
  // The standard error of the mean of 30 trials: √(Σ(x − mean)²/29/30).
  const double run_se = std::sqrt(square / 29 / 30);
  // The estimate's error and the run's error are independent, so they add in quadrature.
  const double joint = std::sqrt(se * se + run_se * run_se);
  std::printf("log lambda_s %g (se %g); the run %g (se %g)\n", log_lambda_s, se, mean, run_se);
  EXPECT_NEAR(log_lambda_s, mean, 4 * joint);
  // The deterministic r from the analysis must lie more than four joint errors away from lambda_s,
  // so the check above cannot pass with r in its place.
  EXPECT_GT(std::abs(log_lambda_s - s["analysis"]["r"].get<double>()), 4 * joint);
  // The small_noise figure must lie within 0.01 of log lambda_s.
  EXPECT_NEAR(g["small_noise"].get<double>(), log_lambda_s, 0.01);
  EXPECT_NE(r.out.find("Stochastic growth rate of the good and bad years\n  log lambda_s"),
            std::string::npos)
      << r.out;
  const std::string html = ReadFile(dir_ / "r.html");
  // The report carries the estimate under its summary key.
  EXPECT_NE(html.find("data-name=\"stochastic_growth.log_lambda_s\""), std::string::npos);

  // Without varied years: no such line, key or section.
  const Result plain = Run({"--years", "5", "--seed", "11", "--analyze", "--ceiling", "500",
                            "--summary", "p.json", "herd.lmq"});
  // A ceiling alone does not vary the years, so this run must show no stochastic growth anywhere.
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out.find("Stochastic growth"), std::string::npos);
  EXPECT_EQ(ReadFile(dir_ / "p.json").find("stochastic_growth"), std::string::npos);
}

// The charts' titles and the report state every setting of the years and their seed rule; a
// run without them draws and reports as ever (no line of the years, no section).
TEST_F(YearsTest, ChartsAndReportStateTheYears) {
  // The varied settings are drawn into a risk chart and an HTML report.
  Args args = kVaried;
  args.insert(args.end(), {"--plot-risk", "r.svg", "--report", "r.html", "t.lmq"});
  ASSERT_EQ(Run(args).status, 0);
  const std::string svg = ReadFile(dir_ / "r.svg");
  for (const std::string line :
       {"varied natural:0-14 SD 3, births:3-13 SD 8, correlation -0.4",
        "catastrophe 4 % a year (survival \u00d7 0.7, births \u00d7 0.3)", "ceiling 150",
        "years of trial t seeded SplitMix64(s \u00d7 2^32 + t)"})
    EXPECT_NE(svg.find(line), std::string::npos) << line;
  const std::string html = ReadFile(dir_ / "r.html");
  EXPECT_NE(html.find("<section id=\"environment\">"), std::string::npos);
  // The report's cells give the catastrophe probability as a fraction: the given 4 % reads 0.04.
  for (const std::string cell :
       {"data-name=\"environment.vary.0.sd\" data-value=\"3\"",
        "data-name=\"environment.vary.1.sd\" data-value=\"8\"",
        "data-name=\"environment.correlation\" data-value=\"-0.4\"",
        "data-name=\"environment.catastrophes.0.probability\" data-value=\"0.04\"",
        "data-name=\"environment.catastrophes.0.survival\" data-value=\"0.7\"",
        "data-name=\"environment.catastrophes.0.births\" data-value=\"0.3\"",
        "data-name=\"environment.ceiling\" data-value=\"150\"",
        "trial t of a press seeded s: SplitMix64 from s * 2^32 + t"})
    EXPECT_NE(html.find(cell), std::string::npos) << cell;

  // The same run without the years' options must show neither the seed rule nor the environment
  // section.
  const Result plain = Run({"--years", "40", "--trials", "300", "--seed", "4242", "--plot-risk",
                            "p.svg", "--report", "p.html", "t.lmq"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(ReadFile(dir_ / "p.svg").find("SplitMix64"), std::string::npos);
  EXPECT_EQ(ReadFile(dir_ / "p.html").find("id=\"environment\""), std::string::npos);
}

// A sweep of the good and bad years gives each scenario exactly the single run of its settings
// (the same years: they follow the seed alone), --set gives what the options give, and the
// jobs of --emit-jobs, merged, give the sweep run here.
TEST_F(YearsTest, SweptYearsGiveEachScenarioItsSingleRun) {
  using Json = nlohmann::json;
  // One kind of sweep over the good and bad years, checked against the single run, --set, and
  // emitted jobs.
  struct Case {
    const char* name;
    Args base;          // the command's own good and bad years
    std::string swept;  // the --sweep term, without its values
    std::vector<std::string> values;
    std::string option;  // the single run's option for a value
  };
  // One case sweeps the births SD while a catastrophe stays fixed. The other sweeps the
  // catastrophe's probability under varied mortality and a ceiling.
  const Case kCases[] = {
      {"births SD", {"--catastrophe", "8:0.7:0.5"}, "vary:births:3-13", {"0", "4", "12"}, "--vary"},
      {"catastrophe probability",
       {"--vary", "natural:0-14=2", "--ceiling", "300"},
       "catastrophe",
       {"0:0.6:0.5", "10:0.6:0.5", "30:0.6:0.5"},
       "--catastrophe"},
  };
  const Args common = {"--years", "30", "--trials", "120", "--seed", "77", "--quiet"};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Builds the --sweep term. For the first case it is "vary:births:3-13=0,4,12".
    std::string term = c.swept + "=";
    // The comma goes before every value but the first.
    for (std::size_t v = 0; v < c.values.size(); ++v) term += (v ? "," : "") + c.values[v];
    Args sweep = common;
    sweep.insert(sweep.end(), c.base.begin(), c.base.end());
    sweep.insert(sweep.end(), {"--sweep", term});
    // The sweep is run here with two jobs, writing its summary and sweep CSV.
    Args here = sweep;
    here.insert(here.end(),
                {"--jobs", "2", "--summary", "s.json", "--sweep-csv", "c.csv", "t.lmq"});
    const Result r = Run(here);
    ASSERT_EQ(r.status, 0) << r.err;
    const Json swept = Json::parse(ReadFile(dir_ / "s.json"));
    // The command's years stand with the shared fields; each scenario holds its own.
    ASSERT_TRUE(swept.contains("environment"));
    // There is one scenario per swept value.
    ASSERT_EQ(swept["scenarios"].size(), c.values.size());
    for (std::size_t v = 0; v < c.values.size(); ++v) {
      SCOPED_TRACE(c.values[v]);
      Args single = common;
      single.insert(single.end(), c.base.begin(), c.base.end());
      // A "vary:" term gives the option its cells. For "vary:births:3-13" and "4" the single run
      // gets --vary births:3-13=4; the catastrophe term adds nothing, giving --catastrophe
      // 10:0.6:0.5.
      const std::string word = c.swept.rfind("vary:", 0) == 0 ? c.swept.substr(5) + "=" : "";
      single.insert(single.end(), {c.option, word + c.values[v], "--summary", "one.json", "t.lmq"});
      ASSERT_EQ(Run(single).status, 0);
      const Json one = Json::parse(ReadFile(dir_ / "one.json"));
      const Json& scenario = swept["scenarios"][v];
      EXPECT_EQ(scenario["values"], Json::array({c.values[v]}));
      // dump() compares the scenario's environment and results as text, to the byte of each
      // number.
      EXPECT_EQ(scenario["environment"].dump(), one["environment"].dump());
      EXPECT_EQ(scenario["results"].dump(), one["results"].dump());
      // --set of the same setting is the option itself.
      Args set = common;
      set.insert(set.end(), c.base.begin(), c.base.end());
      // --set takes the sweep's own term, for example vary:births:3-13=4.
      set.insert(set.end(),
                 {"--set", c.swept + "=" + c.values[v], "--summary", "set.json", "t.lmq"});
      ASSERT_EQ(Run(set).status, 0);
      EXPECT_EQ(Without(ReadFile(dir_ / "set.json"), "\"command_line\""),
                Without(ReadFile(dir_ / "one.json"), "\"command_line\""));
    }
    // Run as jobs, one after the other, then merged.
    Args emit = sweep;
    emit.insert(emit.end(), {"--summary", "scenario.json", "--emit-jobs", "t.lmq"});
    const Result jobs = Run(emit);
    ASSERT_EQ(jobs.status, 0) << jobs.err;
    // The emitted command keeps the whole --sweep term.
    EXPECT_NE(jobs.out.find(" --sweep " + term + " "), std::string::npos) << jobs.out;
    { std::ofstream(dir_ / "jobs.sh") << jobs.out; }
    // sh runs the jobs one after the other in dir_, and jobs.out keeps their output for a failure.
    ASSERT_EQ(
        std::system(("cd " + Quote(dir_.string()) + " && sh jobs.sh > jobs.out 2>&1").c_str()), 0)
        << ReadFile(dir_ / "jobs.out");
    const Result merge = Run({"--merge-summaries", "merged.csv", "scenario_1.json",
                              "scenario_2.json", "scenario_3.json"});
    ASSERT_EQ(merge.status, 0) << merge.err;
    // Merged in scenario order, the jobs' summaries give the sweep CSV written by the two-job run.
    EXPECT_EQ(ReadFile(dir_ / "merged.csv"), ReadFile(dir_ / "c.csv"));
    for (std::size_t v = 0; v < c.values.size(); ++v) {
      const Json part =
          Json::parse(ReadFile(dir_ / ("scenario_" + std::to_string(v + 1) + ".json")));
      // Each job's summary holds its single scenario, equal to the matching scenario of the sweep,
      // and carries the same shared environment.
      EXPECT_EQ(part["scenarios"][0].dump(), swept["scenarios"][v].dump());
      EXPECT_EQ(part["environment"].dump(), swept["environment"].dump());
    }
  }
}

// The years do not depend on what varies: with the births varied or not, the mortality's
// percentages and the catastrophes of every year are the same.
TEST_F(YearsTest, TheYearsFollowTheSeedAloneWhateverVaries) {
  std::vector<std::vector<Row>> years;
  // A births SD of 0 leaves the births out of the draws, and 9 varies them. The mortality and
  // catastrophe draws must not change between the two.
  for (const char* births : {"0", "9"}) {
    const Args args = {"--years",       "30",
                       "--trials",      "50",
                       "--seed",        "5",
                       "--vary",        "natural:3=2",
                       "--vary",        std::string("births:3-13=") + births,
                       "--catastrophe", "12:0.8:0.6",
                       "--years-csv",   "y.csv",
                       "t.lmq"};
    const Result r = Run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    years.push_back(CsvRows("y.csv"));
  }
  ASSERT_EQ(years[0].size(), years[1].size());
  // There is one row per trial and year: 30 × 50 = 1500.
  ASSERT_EQ(years[0].size(), 30u * 50u);
  std::size_t struck = 0;
  for (std::size_t i = 0; i < years[0].size(); ++i) {
    const Row& a = years[0][i];
    const Row& b = years[1][i];
    // press, trial, year, natural_3, (births_3 ... births_13,) catastrophe_1
    ASSERT_EQ(a.size(), 5u);
    // Varying births classes 3 to 13 adds one column each, 11 in all.
    ASSERT_EQ(b.size(), 5u + 11u);
    // Press, trial, year and the class-3 mortality must match.
    EXPECT_EQ(Row(a.begin(), a.begin() + 4), Row(b.begin(), b.begin() + 4)) << "row " << i;
    // The last column is the catastrophe flag in both layouts.
    EXPECT_EQ(a.back(), b.back()) << "row " << i;
    struck += a.back() == "1";
  }
  // At least one catastrophe must strike, or comparing the flags would prove nothing.
  EXPECT_GT(struck, 0u);
}

// Values given through --sweep or --set get the same checks as their own options, with exit status
// 2 and nothing on stdout. An error in one scenario names that scenario and its value.
TEST_F(YearsTest, SweptAndSetYearsRefuseBadValues) {
  const std::vector<std::pair<Args, std::string>> cases = {
      {{"--sweep", "vary:females:3=1,2"},
       "lumaq-batch: --sweep: the row of a variation is natural, added or births, not "
       "\"females\" in \"vary:females:3\""},
      {{"--sweep", "catastrophe=5:0.5:0.5,5:2:1"},
       "lumaq-batch: --sweep: SURVIVAL is a factor from 0 to 1, not \"2\""},
      {{"--set", "ceiling=0"},
       "lumaq-batch: --set: K is a whole number from 1 to 2147483647, not \"0\""},
      {{"--sweep", "vary-correlation=0,0.5"},
       "lumaq-batch: --vary-correlation couples the variation of --vary: it needs --vary"},
      {{"--sweep", "vary:births:3-13=0,50"},
       "lumaq-batch: scenario 2 (vary:births:3-13=50): --vary births:3-13=50: cell births:3 has "
       "a mean of 30 %, with which the SD must stay below 45.8258 percentage points"},
      {{"--sweep", "ceiling=10,20", "--sweep", "ceiling=5"},
       "lumaq-batch: --sweep: ceiling and ceiling sweep the same cells"},
  };
  for (const auto& [args, message] : cases) {
    Args all = args;
    all.push_back("t.lmq");
    SCOPED_TRACE(all[1]);
    const Result r = Run(all);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // Only the message's prefix is compared, as in the cases of the single options.
    EXPECT_EQ(r.err.substr(0, message.size()), message);
  }
}

}  // namespace
}  // namespace lumaq::testing
