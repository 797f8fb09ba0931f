// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The summary JSON: every key in place, numbers as JSON numbers, null where nothing is defined.
#include "study/summary_json.h"

#include <gtest/gtest.h>

namespace lumaq {
namespace {

TEST(SummaryJsonTest, WholeTextOfAPress) {
  RunSummary summary;
  summary.version = "1.2";
  summary.file = "/data/t\"a\\ble.lmq";
  summary.years = 2;
  summary.trials = 4;
  summary.threshold = 10;
  summary.seeds = {4294967295u};
  PressSummary press;
  press.press = 1;
  press.seed = 4294967295u;
  press.trials = 4;
  press.years = 2;
  press.extinctions = 1;
  press.passed_cap = 2;
  press.extinction_probability = Probability{0.25, 0.125, 0.75};
  press.extinct_by_year = {{1, {0, 0, 0.5}}, {2, {0.25, 0.125, 0.75}}};
  press.years_to_extinction = YearsToExtinction{2, 2, 2, 2};
  press.final_total = FinalTotal{300000.5, 0, 0.75, 1e6, 1000001, 2.5e-7};
  press.growth_mean = -3.0517578125e-05;
  QuasiExtinction quasi;
  quasi.threshold = 10;
  quasi.trials_below = 1;
  quasi.probability = Probability{0.25, 0.125, 0.75};
  quasi.by_year = {{1, {0.25, 0.125, 0.75}}, {2, {0.25, 0.125, 0.75}}};
  press.quasi_extinction = quasi;
  summary.presses = {press};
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
      }
    }
  ]
}
)");
}

// Loaded only: no press, so nothing is known of the years, trials or results.
TEST(SummaryJsonTest, WithoutPresses) {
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
  const std::string json = SummaryJson(summary);
  for (const char* text : {"\"extinction_probability\": null,", "\"extinct_by_year\": [],",
                           "\"years_to_extinction\": null,", "\"final_total\": null,",
                           "\"growth\": {\"mean\": null, \"variance\": null}\n"})
    EXPECT_NE(json.find(text), std::string::npos) << text << "\n" << json;
  EXPECT_EQ(json.find("quasi_extinction"), std::string::npos);
}

}  // namespace
}  // namespace lumaq
