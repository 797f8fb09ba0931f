// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/analysis_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "study/plain_number.h"
#include "study/summary_json.h"

namespace lumaq {
namespace {

// Two classes: class 0 survives with 0.5 and has a calf with 1.0 (0.5 calves a year), class 1
// survives with 0.8 and has a calf with 1.0 (0.8). lambda^2 = 0.5 lambda + 0.4, so
// lambda = (0.5 + sqrt(1.85)) / 2 = 0.930073525436772...
LifeRates TwoClasses() {
  LifeRates rates;
  rates.survival[0] = 0.5;
  rates.birth[0] = 1.0;
  rates.survival[1] = 0.8;
  rates.birth[1] = 1.0;
  return rates;
}

TEST(AnalysisReportTest, JsonHoldsEveryKeyWithExactNumbers) {
  const LeslieAnalysis analysis = AnalyzeLifeRates(TwoClasses());
  EXPECT_NEAR(analysis.lambda, (0.5 + std::sqrt(1.85)) / 2, 1e-15);
  const std::string json = AnalysisJson(analysis);
  for (const char* key : {"\"lambda\": ", "\"r\": ", "\"R0\": ", "\"generation_time\": ",
                          "\"stable_age_distribution\": [", "\"reproductive_values\": [",
                          "\"sensitivities\": {\"survival\": [", "\"elasticities\": {",
                          "\"stopping_added_mortality\": null", "\"projection_matrix\": [["})
    EXPECT_NE(json.find(key), std::string::npos) << key;
  EXPECT_NE(json.find("\"lambda\": " + PlainNumber(analysis.lambda) + ","), std::string::npos);
  EXPECT_NE(json.find("\"R0\": 0.9,"), std::string::npos);  // 0.5 + 0.5 * 0.8
  EXPECT_EQ(json.find('\n'), std::string::npos);
}

TEST(AnalysisReportTest, UndefinedValuesAreNull) {
  const std::string json = AnalysisJson(AnalyzeLifeRates(LifeRates{}));
  const std::string start =
      "{\"lambda\": 0, \"r\": null, \"R0\": 0, \"generation_time\": null, "
      "\"stable_age_distribution\": null, \"reproductive_values\": null, "
      "\"sensitivities\": null, \"elasticities\": null, ";
  EXPECT_EQ(json.substr(0, start.size()), start);
  EXPECT_NE(json.find("\"stopping_added_mortality\": null"), std::string::npos);
}

TEST(AnalysisReportTest, TextNamesTheStoppingMortality) {
  LifeRates growing = TwoClasses();
  growing.birth[1] = 1.0;
  growing.survival[1] = 1.0;
  growing.survival[0] = 1.0;  // lambda^2 = lambda + 1: the golden ratio
  const LeslieAnalysis analysis = AnalyzeLifeRates(growing);
  const std::string text = AnalysisText(growing, analysis);
  // 1 - 1 / 1.618034 = 38.1966 %
  EXPECT_NE(text.find("added mortality that stops growth       38.1966 % a year"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("lambda (yearly growth factor)           1.61803\n"), std::string::npos);
  EXPECT_NE(AnalysisText(TwoClasses(), AnalyzeLifeRates(TwoClasses()))
                .find("none: the population does not grow"),
            std::string::npos);
}

TEST(PlainNumberTest, ShortestExactAndPointed) {
  EXPECT_EQ(PlainNumber(0.1), "0.1");
  EXPECT_EQ(PlainNumber(-3), "-3");
  EXPECT_EQ(PlainNumber(1e-7), "1e-07");
  EXPECT_EQ(PlainNumber(1.0 / 3), "0.3333333333333333");
  EXPECT_EQ(PlainNumber(std::nan("")), "null");
  EXPECT_EQ(PlainNumber(HUGE_VAL), "null");
}

}  // namespace
}  // namespace lumaq

namespace lumaq {
namespace {

// The summary holds the analysis only when asked for, between the seeds and the results.
TEST(AnalysisReportTest, SummaryJsonHoldsTheAnalysisWhenGiven) {
  RunSummary summary;
  summary.version = "0.1";
  summary.file = "/t.lmq";
  const std::string without = SummaryJson(summary);
  EXPECT_EQ(without.find("analysis"), std::string::npos);
  summary.analysis = AnalyzeLifeRates(TwoClasses());
  const std::string with = SummaryJson(summary);
  EXPECT_NE(with.find("\"seeds\": [],\n  \"analysis\": " + AnalysisJson(*summary.analysis) +
                      ",\n  \"results\": []\n}\n"),
            std::string::npos)
      << with;
}

}  // namespace
}  // namespace lumaq
