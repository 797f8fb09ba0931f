// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The summary JSON: every key in place, numbers as JSON numbers, null where nothing is defined.
#include "study/summary_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "study/json_field.h"

namespace lumaq {
namespace {

using Json = nlohmann::ordered_json;

// A press with every figure, the optional ones too.
PressSummary FullPress() {
  // Every optional figure is set so that each key of the layout appears; the fractions used, like
  // 0.25, 0.125 and -3.0517578125e-05 (which is -2 to the power -15), are exact in binary, so the
  // expected text and the exact comparisons further down can match them digit for digit.
  PressSummary press;
  press.press = 1;
  // This is the largest std::uint32_t value, and the expected text shows it written whole both as
  // "seed" and in the top-level "seeds" list.
  press.seed = 4294967295u;
  press.trials = 4;
  press.years = 2;
  press.extinctions = 1;
  press.passed_cap = 2;
  // The three values are, in order, estimate, ci95_low and ci95_high, as the expected text shows.
  press.extinction_probability = Probability{0.25, 0.125, 0.75};
  press.extinct_by_year = {{1, {0, 0, 0.5}}, {2, {0.25, 0.125, 0.75}}};
  press.years_to_extinction = YearsToExtinction{2, 2, 2, 2};
  // The six values become mean, p5, p25, median, p75 and p95; the expected text writes 1e6 as
  // 1e+06 and 2.5e-7 as 2.5e-07, while 1000001 stays plain.
  press.final_total = FinalTotal{300000.5, 0, 0.75, 1e6, 1000001, 2.5e-7};
  // growth_variance is left unset, so the written "growth" object carries "variance": null.
  press.growth_mean = -3.0517578125e-05;
  QuasiExtinction quasi;
  quasi.threshold = 10;
  quasi.trials_below = 1;
  quasi.probability = Probability{0.25, 0.125, 0.75};
  quasi.by_year = {{1, {0.25, 0.125, 0.75}}, {2, {0.25, 0.125, 0.75}}};
  press.quasi_extinction = quasi;
  // The years value given first here is written last, after mean, sd and se, and the empty se
  // becomes null.
  press.stochastic_r = StochasticGrowth{5, -0.125, 0.5, std::nullopt};
  press.extinction_se = 0.25;
  press.median_time_to_extinction = 2;
  // TotalsAt takes a year and then the totals over all trials and over surviving trials; each
  // MeanSd is trials, mean and sd, and an empty sd is written as null.
  press.total_at_end = TotalsAt{2, MeanSd{4, 1.5, 0.5}, MeanSd{1, 6, std::nullopt}};
  press.expected_minimum = ExpectedMinimum{1.25, 0.5, 0.75, 1.75};
  // The second row has no surviving trials, so its surviving mean and sd are both written as null.
  press.total_by_year = {TotalsAt{0, MeanSd{4, 5, 0}, MeanSd{4, 5, 0}},
                         TotalsAt{2, MeanSd{4, 1.5, 0.5}, MeanSd{0, std::nullopt, std::nullopt}}};
  press.risk_curve = {ThresholdRisk{10, {0.25, 0.125, 0.75}, {0.5, 0.25, 0.75}}};
  press.decline = Decline{12.5, 3, {0.75, 0.5, 1}};
  return press;
}

// The layout, byte for byte: what scripts and the records of earlier runs hold.
TEST(SummaryJsonTest, WholeTextOfAPress) {
  RunSummary summary;
  summary.version = "1.2";
  summary.file = "/data/t\"a\\ble.lmq";
  summary.years = 2;
  summary.trials = 4;
  summary.threshold = 10;
  summary.seeds = {4294967295u};
  summary.presses = {FullPress()};
  // The expected text fixes the layout: one top-level key per line, each small object kept on a
  // single line, an array of objects with one element per line, two-space indents and a closing
  // newline.
  EXPECT_EQ(SummaryJson(summary),
            R"({
  "version": "1.2",
  "file": "/data/t\"a\\ble.lmq",
  "years": 2,
  "trials": 4,
  "presses": 1,
  "threshold": 10,
  "seeds": [4294967295],
  "results": [
    {
      "press": 1,
      "seed": 4294967295,
      "trials": 4,
      "years": 2,
      "extinctions": 1,
      "passed_cap": 2,
      "extinction_probability": {"estimate": 0.25, "ci95_low": 0.125, "ci95_high": 0.75},
      "extinct_by_year": [
        {"year": 1, "estimate": 0, "ci95_low": 0, "ci95_high": 0.5},
        {"year": 2, "estimate": 0.25, "ci95_low": 0.125, "ci95_high": 0.75}
      ],
      "years_to_extinction": {"mean": 2, "min": 2, "median": 2, "max": 2},
      "final_total": {"mean": 300000.5, "p5": 0, "p25": 0.75, "median": 1e+06, "p75": 1000001, "p95": 2.5e-07},
      "growth": {"mean": -3.0517578125e-05, "variance": null},
      "quasi_extinction": {
        "threshold": 10,
        "trials_below": 1,
        "probability": {"estimate": 0.25, "ci95_low": 0.125, "ci95_high": 0.75},
        "by_year": [
          {"year": 1, "estimate": 0.25, "ci95_low": 0.125, "ci95_high": 0.75},
          {"year": 2, "estimate": 0.25, "ci95_low": 0.125, "ci95_high": 0.75}
        ]
      },
      "stochastic_r": {"mean": -0.125, "sd": 0.5, "se": null, "years": 5},
      "extinction_se": 0.25,
      "median_time_to_extinction": 2,
      "total_at_end": {"all": {"trials": 4, "mean": 1.5, "sd": 0.5}, "surviving": {"trials": 1, "mean": 6, "sd": null}},
      "expected_minimum": {"mean": 1.25, "sd": 0.5, "ci95_low": 0.75, "ci95_high": 1.75},
      "total_by_year": [
        {"year": 0, "all": {"trials": 4, "mean": 5, "sd": 0}, "surviving": {"trials": 4, "mean": 5, "sd": 0}},
        {"year": 2, "all": {"trials": 4, "mean": 1.5, "sd": 0.5}, "surviving": {"trials": 0, "mean": null, "sd": null}}
      ],
      "risk_curve": [
        {"threshold": 10, "interval": {"estimate": 0.25, "ci95_low": 0.125, "ci95_high": 0.75}, "terminal": {"estimate": 0.5, "ci95_low": 0.25, "ci95_high": 0.75}}
      ],
      "decline": {"percent": 12.5, "trials": 3, "probability": {"estimate": 0.75, "ci95_low": 0.5, "ci95_high": 1}}
    }
  ]
}
)");
}

// Loaded only: no press, so nothing is known of the years, trials or results.
TEST(SummaryJsonTest, WithoutPresses) {
  // Only version and file are set; with no press, years, trials and threshold are written as null,
  // presses as 0, and both lists as empty arrays.
  RunSummary summary;
  summary.version = "0.1";
  summary.file = "/t.lmq";
  EXPECT_EQ(SummaryJson(summary), R"({
  "version": "0.1",
  "file": "/t.lmq",
  "years": null,
  "trials": null,
  "presses": 0,
  "threshold": null,
  "seeds": [],
  "results": []
}
)");
}

// A press without trials or extinctions writes null for what it cannot tell.
TEST(SummaryJsonTest, UndefinedFiguresAreNull) {
  RunSummary summary;
  PressSummary press;
  press.press = 1;
  summary.presses = {press};
  // The output is parsed here rather than compared as text, so the checks depend only on the
  // values and not on the layout.
  const Json json = Json::parse(SummaryJson(summary));
  const Json& written = json.at("results").at(0);
  for (const char* key :
       {"extinction_probability", "years_to_extinction", "final_total", "stochastic_r",
        "extinction_se", "median_time_to_extinction", "total_at_end", "expected_minimum"})
    EXPECT_TRUE(written.at(key).is_null()) << key;
  // These lists are written as empty arrays rather than null.
  for (const char* key : {"extinct_by_year", "total_by_year"})
    EXPECT_EQ(written.at(key), Json::array()) << key;
  // The growth object is always written, with both of its keys present even when neither value is
  // known.
  EXPECT_EQ(written.at("growth"), Json::parse(R"({"mean": null, "variance": null})"));
  // These three sections are left out entirely rather than written as null.
  for (const char* absent : {"quasi_extinction", "risk_curve", "decline"})
    EXPECT_FALSE(written.contains(absent)) << absent;
}

// The figures a sweep's table takes of a press read back as they were written, and so do
// their absences.
TEST(SummaryJsonTest, PressFiguresReadBackAsWritten) {
  PressSummary empty;
  empty.press = 1;
  const PressSummary full = FullPress();
  // PressesJson writes a JSON array of presses: element 0 is the full press and element 1 the
  // empty one.
  const nlohmann::json json = nlohmann::json::parse(PressesJson({full, empty}));
  // The second argument is the path that an EField error reports, such as results[0].extinctions.
  const PressSummary read = ReadPressSummary(JsonField(json[0], "results[0]"));
  EXPECT_EQ(read.extinctions, 1);
  ASSERT_TRUE(read.extinction_probability);
  EXPECT_EQ(read.extinction_probability->estimate, 0.25);
  EXPECT_EQ(read.extinction_probability->ci95_low, 0.125);
  EXPECT_EQ(read.extinction_probability->ci95_high, 0.75);
  // Exact equality holds because the value is a binary fraction that survives the round trip
  // through the text unchanged.
  EXPECT_EQ(read.growth_mean, -3.0517578125e-05);
  EXPECT_EQ(read.growth_variance, std::nullopt);
  ASSERT_TRUE(read.final_total);
  EXPECT_EQ(read.final_total->median, 1e6);
  ASSERT_TRUE(read.quasi_extinction && read.quasi_extinction->probability);
  EXPECT_EQ(read.quasi_extinction->probability->ci95_high, 0.75);
  ASSERT_TRUE(read.stochastic_r);
  EXPECT_EQ(read.stochastic_r->mean, -0.125);

  // Every absent figure reads back as an empty optional, and extinctions reads back as 0.
  const PressSummary none = ReadPressSummary(JsonField(json[1], "results[1]"));
  EXPECT_EQ(none.extinctions, 0);
  EXPECT_FALSE(none.extinction_probability);
  EXPECT_FALSE(none.growth_mean);
  EXPECT_FALSE(none.final_total);
  EXPECT_FALSE(none.quasi_extinction);
  EXPECT_FALSE(none.stochastic_r);
}

// A figure not as written is refused with its place; one that older summaries lack is not.
TEST(SummaryJsonTest, PressFiguresAreCheckedOnReading) {
  // Each case overwrites one place of a freshly written full press by JSON pointer; the reader
  // must then throw EField with the dotted path and the problem, or read without error when the
  // path is empty.
  const struct {
    const char* pointer;  // into the written press
    nlohmann::json value;
    const char* path;  // "" when the press reads
    const char* problem;
  } cases[] = {
      {"/extinctions", "3", "p.extinctions", "not a whole number"},
      {"/extinctions", -1, "p.extinctions", "out of range (0 to 2147483647)"},
      {"/extinction_probability/ci95_high", 1.5, "p.extinction_probability.ci95_high",
       "out of range (0 to 1)"},
      {"/growth/variance", -0.5, "p.growth.variance",
       "out of range (0 to 1.7976931348623157e+308)"},
      {"/final_total", "none", "p.final_total", "not an object"},
      {"/quasi_extinction/probability/estimate", nullptr, "p.quasi_extinction.probability.estimate",
       "not a number"},
      {"/stochastic_r/mean", true, "p.stochastic_r.mean", "not a number"},
      {"/stochastic_r", nullptr, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointer);
    nlohmann::json press = nlohmann::json::parse(PressesJson({FullPress()}))[0];
    press[nlohmann::json::json_pointer(c.pointer)] = c.value;
    try {
      ReadPressSummary(JsonField(press, "p"));
      // This line is reached only when reading succeeded, so it fails for every case that should
      // have been refused.
      EXPECT_STREQ(c.path, "");
    } catch (const EField& e) {
      EXPECT_EQ(e.path, c.path);
      EXPECT_EQ(e.problem, c.problem);
    }
  }
  // These keys are required: removing any one of them must be refused with "missing" at its path.
  for (const char* key : {"growth", "final_total", "extinctions"}) {
    nlohmann::json press = nlohmann::json::parse(PressesJson({FullPress()}))[0];
    press.erase(key);
    try {
      ReadPressSummary(JsonField(press, "p"));
      ADD_FAILURE() << key << " missing is read";
    } catch (const EField& e) {
      EXPECT_EQ(e.path, std::string("p.") + key);
      EXPECT_EQ(e.problem, "missing");
    }
  }
  // Summaries before the stochastic growth rate, and runs without a threshold.
  nlohmann::json older = nlohmann::json::parse(PressesJson({FullPress()}))[0];
  // Unlike the required keys, these two sections may be missing, and the rest of the press still
  // reads.
  older.erase("stochastic_r");
  older.erase("quasi_extinction");
  const PressSummary read = ReadPressSummary(JsonField(older, "p"));
  EXPECT_FALSE(read.stochastic_r);
  EXPECT_FALSE(read.quasi_extinction);
  EXPECT_EQ(read.extinctions, 1);
}

}  // namespace
}  // namespace lumaq
