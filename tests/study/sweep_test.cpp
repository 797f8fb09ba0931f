// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sweep's plan, its CSV, its summary and the merge of summaries back into the CSV.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "study/sweep_csv.h"
#include "study/sweep_merge.h"
#include "study/sweep_plan.h"
#include "study/sweep_summary.h"

namespace lumaq {
namespace {

// Builds a two-parameter plan whose first parameter always has the three values 0, 2.5 and 5. The
// plan therefore has three times as many scenarios as `second` has values.
SweepPlan TwoBySomething(const std::string& second) {
  return SweepPlan{{ParseSweepValues("added:0-14=0,2.5,5"), ParseSweepValues(second)}};
}

TEST(SweepPlanTest, ScenariosRunTheLastParameterFastest) {
  const SweepPlan plan = TwoBySomething("births:3=10,20");
  // Three values times two values give 6 scenarios; the count is the product of the value counts.
  ASSERT_EQ(plan.ScenarioCount(), 6u);
  EXPECT_EQ(plan.Names(), (std::vector<std::string>{"added:0-14", "births:3"}));
  // The first parameter changes only every second scenario while the second alternates each time:
  // the last parameter runs fastest, like the digits of a counter.
  const char* expected[][2] = {{"0", "10"},   {"0", "20"}, {"2.5", "10"},
                               {"2.5", "20"}, {"5", "10"}, {"5", "20"}};
  // Scenarios are numbered from 1, not 0, so `expected[s - 1]` is the row for scenario s.
  for (std::size_t s = 1; s <= 6; ++s) {
    const auto settings = plan.Scenario(s);
    EXPECT_EQ(settings[0].text, expected[s - 1][0]) << s;
    EXPECT_EQ(settings[1].text, expected[s - 1][1]) << s;
    // "births:3" addresses row 3 of the table, whatever its value text.
    EXPECT_EQ(settings[1].cells.row, 3);
  }
  // A plan with no parameters still has one scenario, the product over no factors.
  EXPECT_EQ(SweepPlan{}.ScenarioCount(), 1u);
}

// A made-up result: the numbers only need to be told apart.
ScenarioResult Result(const SweepPlan& plan, std::size_t scenario, bool threshold) {
  // Every number depends on the scenario so rows can be told apart, and some fields are left out
  // in chosen scenarios to test empty CSV columns.
  ScenarioResult r;
  r.scenario = scenario;
  for (const TableSetting& s : plan.Scenario(scenario)) r.values.push_back(s.text);
  // For scenario 1 this gives 1 + 0.01 / 3 = 1.0033333333333334, the lambda in the first CSV row
  // below.
  r.analysis.lambda = 1.0 + 0.01 * double(scenario) / 3;
  // Scenario 3 has no stopping added mortality, so that column stays empty for it.
  if (scenario != 3) r.analysis.stopping_added_mortality = 0.001 * double(scenario);
  r.summary.version = "0.1";
  r.summary.file = "/data/colony.lmq";
  r.summary.years = 50;
  r.summary.trials = 200;
  r.summary.seeds = {41, 42};
  if (threshold) r.summary.threshold = 20;
  // There are two presses; the CSV row takes its numbers from the last one, press 2.
  for (std::int32_t press = 1; press <= 2; ++press) {
    PressSummary p;
    p.press = press;
    p.seed = 40u + press;
    p.trials = 200;
    p.years = 50;
    // Scenario 1, press 2 gives 7 + 2 = 9 extinctions; 9 of 200 gives the estimate 0.045 seen in
    // the CSV.
    p.extinctions = std::int64_t(scenario) * 7 + press;
    p.extinction_probability = Probability{p.extinctions / 200.0, 0.1 / double(scenario), 0.3};
    // The fourth field, 3.5 times the scenario, is what appears as final_total_median (3.5, then
    // 7).
    p.final_total = FinalTotal{10, 1, 2, 3.5 * double(scenario), 4, 5};
    p.growth_mean = -0.1 * double(scenario);
    // Scenario 2 has no growth variance, hence the empty column in the CSV's second row.
    if (scenario != 2) p.growth_variance = 2.0 / 3 * double(scenario);
    // Scenario 1 has no stochastic r, hence the trailing empty field of the first row; scenario 2
    // gives -0.25 * 2 = -0.5.
    if (scenario != 1) p.stochastic_r = StochasticGrowth{29, -0.25 * double(scenario), 0.5, 0.1};
    if (threshold) {
      QuasiExtinction q;
      q.threshold = 20;
      // Scenario 1 gives 0.125 and scenario 2 gives 0.25, while scenario 4 gives 0 because 4 % 4
      // is 0.
      q.probability = Probability{0.125 * double(scenario % 4), 0, 1};
      p.quasi_extinction = q;
    }
    r.summary.presses.push_back(p);
  }
  return r;
}

TEST(SweepCsvTest, HeaderAndRowsOfTheLastPress) {
  // The second value contains quotes, so the CSV must wrap it in quotes and double each inner
  // quote: "q" becomes """q""".
  const SweepPlan plan{{ParseSweepValues("added:0-14=0,\"q\"")}};
  std::vector<SweepRow> rows;
  for (std::size_t s = 1; s <= 2; ++s) {
    const ScenarioResult r = Result(plan, s, true);
    rows.push_back(SweepRowOf(r.values, r.analysis, r.summary));
  }
  // Passing true adds the quasi_extinction_probability column, placed before stochastic_r.
  EXPECT_EQ(SweepCsv(plan.Names(), true, rows),
            "added:0-14,lambda,stopping_added_mortality,extinctions,extinction_probability,"
            "ci95_low,ci95_high,growth_mean,growth_variance,final_total_median,"
            "quasi_extinction_probability,stochastic_r\n"
            "0,1.0033333333333334,0.001,9,0.045,0.1,0.3,-0.1,0.6666666666666666,"
            "3.5,0.125,\n"
            "\"\"\"q\"\"\",1.0066666666666666,0.002,16,0.08,0.05,0.3,-0.2,,7,0.25,-0.5\n");
  // No press: only the analysis.
  EXPECT_EQ(SweepCsv({"births:2"}, false, {SweepRowOf({"7"}, LeslieAnalysis{}, RunSummary{})}),
            "births:2,lambda,stopping_added_mortality,extinctions,extinction_probability,"
            "ci95_low,ci95_high,growth_mean,growth_variance,final_total_median,stochastic_r\n"
            "7,0,,,,,,,,,\n");
}

// The parameter says whether the results carry a quasi-extinction threshold, so each merge test
// runs with and without that column.
class SweepMergeTest : public ::testing::TestWithParam<bool> {
 protected:
  // All six scenario results, and the rows the CSV would get directly, are built once so that
  // merges can be compared against them.
  void SetUp() override {
    plan = TwoBySomething("births:3=10,20");
    for (std::size_t s = 1; s <= plan.ScenarioCount(); ++s)
      all.push_back(Result(plan, s, GetParam()));
    for (const ScenarioResult& r : all) rows.push_back(SweepRowOf(r.values, r.analysis, r.summary));
  }
  // Serializes the chosen scenarios, numbered from 1, into one summary JSON text that also carries
  // the fixed settings `sets`.
  std::string Summary(const std::vector<std::size_t>& scenarios) const {
    std::vector<ScenarioResult> some;
    for (std::size_t s : scenarios) some.push_back(all[s - 1]);
    return SweepSummaryJson(sets, plan, some);
  }

  SweepPlan plan;
  // A setting applied alike in every scenario, written into each summary next to the swept
  // parameters.
  std::vector<TableSetting> sets = {ParseTableSetting("natural:0=25")};
  std::vector<ScenarioResult> all;
  std::vector<SweepRow> rows;
};

TEST_P(SweepMergeTest, SummariesInAnyOrderGiveTheSweepsCsv) {
  // The merge must reproduce exactly the CSV written directly from all the rows.
  const std::string expected = SweepCsv(plan.Names(), GetParam(), rows);
  EXPECT_EQ(MergeSweepSummaries({{"whole.json", Summary({1, 2, 3, 4, 5, 6})}}), expected);
  std::vector<SummaryText> parts;
  // One summary per scenario, handed over in a shuffled order.
  for (std::size_t s : {5, 2, 6, 1, 3, 4})
    parts.push_back({"out_" + std::to_string(s) + ".json", Summary({s})});
  EXPECT_EQ(MergeSweepSummaries(parts), expected);
  parts.push_back({"again.json", Summary({2, 3})});  // the same results twice do no harm
  EXPECT_EQ(MergeSweepSummaries(parts), expected);
}

TEST_P(SweepMergeTest, MissingForeignAndClashingSummariesAreNamed) {
  // Returns the merge error's text, or "no error" when the merge succeeds.
  const auto message = [](const std::vector<SummaryText>& summaries) {
    try {
      MergeSweepSummaries(summaries);
    } catch (const EMerge& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // Scenario 4 is the second row of the 2.5 block, so its values are added=2.5 and births=20.
  EXPECT_EQ(message({{"a.json", Summary({1, 2, 3})}, {"b.json", Summary({6, 5})}}),
            "scenario 4 of 6 (added:0-14=2.5, births:3=20) is in none of the summaries");
  // A JSON object without the sweep fields is rejected with the file's name.
  EXPECT_EQ(message({{"a.json", Summary({1})}, {"b.json", "{\"version\": \"0.1\"}"}}),
            "b.json: not the summary of a sweep (lumaq-batch --sweep ... --summary)");
  EXPECT_EQ(message({{"a.json", "{\"sweep\": [{}], \"scenarios\": [}"}}),
            "a.json: not the summary of a sweep (lumaq-batch --sweep ... --summary)");
  // A field of the wrong type is named by its path within the file.
  EXPECT_EQ(message({{"a.json", "{\"sweep\": [{\"parameter\": 1}], \"scenarios\": []}"}}),
            "a.json: sweep[0].parameter: not a text");

  std::string other_seed = Summary({4});
  // The replaced text "[41, 42]" is 8 characters long; only b.json's seeds change.
  other_seed.replace(other_seed.find("[41, 42]"), 8, "[41, 43]");
  EXPECT_EQ(message({{"a.json", Summary({1, 2, 3})}, {"b.json", other_seed}}),
            "b.json: from another sweep than a.json (its \"seeds\" differs)");

  // `all[2]` is scenario 3; raising one count makes b.json disagree with a.json about the same
  // scenario.
  ScenarioResult changed = all[2];
  changed.summary.presses.back().extinctions += 1;
  EXPECT_EQ(message({{"a.json", Summary({1, 2, 3})},
                     {"b.json", SweepSummaryJson(sets, plan, {changed})}}),
            "b.json: scenario 3 has other results in a.json");
  ScenarioResult stray = all[2];
  // The plan has only 6 scenarios, so scenario 7 cannot belong to it.
  stray.scenario = 7;
  EXPECT_EQ(message({{"b.json", SweepSummaryJson(sets, plan, {stray})}}),
            "b.json: scenario 7 does not belong to this sweep");
}

// With a provenance the merge knows a table by its digest, not by its path, and takes the
// summaries of one program version only.
TEST_P(SweepMergeTest, TablesAreComparedByDigestAndVersionsMustAgree) {
  // Builds a one-scenario summary with its own table path, program version and first table cell in
  // the provenance.
  const auto with = [&](std::size_t scenario, const std::string& file, const std::string& cell,
                        const std::string& version) {
    ScenarioResult r = all[scenario - 1];
    r.summary.file = file;
    r.summary.version = version;
    Provenance provenance;
    provenance.table[0][0] = cell;
    provenance.command_line = {"lumaq-batch", "--scenario", std::to_string(scenario)};
    return SweepSummaryJson(sets, plan, {r}, provenance);
  };
  // Six summaries cycle through `files` by scenario number. Only scenario 4 gets the cell and
  // version under test, against "10" and "0.1" for the others. Returns the CSV or the error text.
  const auto merged = [&](const std::vector<std::string>& files, const std::string& cell,
                          const std::string& version) {
    std::vector<SummaryText> summaries;
    for (std::size_t s = 1; s <= 6; ++s)
      summaries.push_back(
          {"p" + std::to_string(s) + ".json",
           with(s, files[s % files.size()], s == 4 ? cell : "10", s == 4 ? version : "0.1")});
    try {
      return MergeSweepSummaries(summaries);
    } catch (const EMerge& e) {
      return std::string(e.what());
    }
  };
  const std::string expected = SweepCsv(plan.Names(), GetParam(), rows);
  // The same table copied to scratch space of each node.
  EXPECT_EQ(merged({"/home/a/t.lmq", "/scratch/1/t.lmq", "/tmp/t.lmq"}, "10", "0.1"), expected);
  // The same path, the table edited between the runs.
  EXPECT_EQ(merged({"/home/a/t.lmq"}, "12", "0.1"),
            "p4.json: from another sweep than p1.json (its table differs: another SHA-256)");
  // The differing version is reported against p1.json, the first summary.
  EXPECT_EQ(merged({"/home/a/t.lmq"}, "10", "0.2"),
            "p4.json: made by lumaq-batch 0.2, p1.json by lumaq-batch 0.1: summaries of one "
            "program version only");
}

// Every field the merge reads is checked for its type and range and named where it sits; no
// nesting, number or count from a file can crash the merge or wrap around.
TEST_P(SweepMergeTest, NothingInASummaryIsTrusted) {
  // The summary of scenario 1 alone, the base that each case below edits.
  const std::string good = Summary({1});
  // `good` with the first `from` after `after` replaced by `to`.
  const auto changed = [&](const std::string& after, const std::string& from,
                           const std::string& to) {
    std::string text = good;
    // `find("")` returns 0, so an empty `after` searches from the start.
    const std::size_t at = text.find(from, text.find(after));
    // A `from` that is not found would leave the text unchanged and test nothing, so it fails
    // here.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  // In scenario 1, press 1 has 8 extinctions and press 2 has 9, so this text is the second result,
  // results[1].
  const std::string extinctions = "\"extinctions\": 9";
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {changed("", extinctions, "\"extinctions\": 1e300"),
       "scenarios[0].results[1].extinctions: not a whole number"},
      {changed("", extinctions, "\"extinctions\": 2.5"),
       "scenarios[0].results[1].extinctions: not a whole number"},
      {changed("", extinctions, "\"extinctions\": \"9\""),
       "scenarios[0].results[1].extinctions: not a whole number"},
      {changed("", extinctions, "\"extinctions\": -1"),
       "scenarios[0].results[1].extinctions: out of range (0 to 2147483647)"},
      {changed("", extinctions, "\"extinctions\": 18446744073709551615"),
       "scenarios[0].results[1].extinctions: out of range (0 to 2147483647)"},
      {changed("", "\"scenario\": 1,", "\"scenario\": 1.9,"),
       "scenarios[0].scenario: not a whole number"},
      {changed("", "\"scenario\": 1,", "\"scenario\": 0,"),
       "scenarios[0].scenario: out of range (1 to 9223372036854775807)"},
      {changed("\"extinction_probability\"", "\"estimate\": 0.045", "\"estimate\": 7"),
       "scenarios[0].results[1].extinction_probability.estimate: out of range (0 to 1)"},
      {changed("\"extinction_probability\"", "\"ci95_low\": 0.1", "\"ci95_low\": null"),
       "scenarios[0].results[0].extinction_probability.ci95_low: not a number"},
      {changed("\"analysis\"", "\"lambda\": ", "\"lambda\": \"one\", \"x\": "),
       "scenarios[0].analysis.lambda: not a number"},
      {changed("\"scenarios\"", "\"values\": [\"0\"", "\"values\": [0"),
       "scenarios[0].values[0]: not a text"},
      {changed("\"scenarios\"", "\"results\": [", "\"results\": 5, \"results0\": ["),
       "scenarios[0].results: not a list"},
      {changed("", "\"growth\": {", "\"growth\": {\"x\": 1}, \"growth0\": {"),
       "scenarios[0].results[0].growth.mean: missing"},
  };
  // Every case is merged as a single file named out_3.json, which prefixes each message.
  const auto message = [](const std::string& text) {
    try {
      MergeSweepSummaries({{"out_3.json", text}});
    } catch (const EMerge& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  for (const auto& c : cases) EXPECT_EQ(message(c.text), "out_3.json: " + c.message);
  // A file nested some 90,000 levels deep, and a sweep whose scenarios cannot be counted.
  const std::string deep =
      "{\"sweep\": " + std::string(90000, '[') + std::string(90000, ']') + ", \"scenarios\": []}";
  // Nesting this deep is turned down with the usual message rather than recursed into.
  EXPECT_EQ(message(deep),
            "out_3.json: not the summary of a sweep (lumaq-batch --sweep ... --summary)");
  // 70 parameters with 2 values each would give 2^70 scenarios, more than 64 bits can count.
  std::string many = "{\"sweep\": [";
  for (int p = 0; p < 70; ++p)
    many += std::string(p ? ", " : "") + "{\"parameter\": \"a\", \"values\": [\"1\", \"2\"]}";
  many += "], \"sets\": [], \"scenarios\": []}";
  EXPECT_EQ(message(many), "out_3.json: sweep: too many scenarios");
}

// Runs every SweepMergeTest once without a threshold (false) and once with one (true).
INSTANTIATE_TEST_SUITE_P(WithAndWithoutThreshold, SweepMergeTest, ::testing::Bool());

}  // namespace
}  // namespace lumaq
