// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/analysis_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "study/plain_number.h"
#include "study/summary_json.h"

namespace lumaq {
namespace {

using Json = nlohmann::ordered_json;

// The keys of an object in their order.
std::vector<std::string> Keys(const Json& object) {
  // With ordered_json the items come back in insertion order, so the list shows the order the
  // writer emitted the keys, not a sorted one.
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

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

// Checks both the key order and that each double survives the text round trip bit for bit, not
// just approximately.
TEST(AnalysisReportTest, JsonHoldsEveryKeyWithExactNumbers) {
  const LeslieAnalysis analysis = AnalyzeLifeRates(TwoClasses());
  EXPECT_NEAR(analysis.lambda, (0.5 + std::sqrt(1.85)) / 2, 1e-15);
  const std::string text = AnalysisJson(analysis);
  // A single line means the whole JSON can sit on one line of output.
  EXPECT_EQ(text.find('\n'), std::string::npos);  // one line
  const Json json = Json::parse(text);
  EXPECT_EQ(Keys(json), (std::vector<std::string>{
                            "lambda", "r", "R0", "generation_time", "stable_age_distribution",
                            "reproductive_values", "sensitivities", "elasticities",
                            "stopping_added_mortality", "projection_matrix"}));
  // Every number reads back as the double it was.
  EXPECT_EQ(json.at("lambda").get<double>(), analysis.lambda);
  // r and generation_time are optionals; this two-class case is expected to fill both, so they are
  // dereferenced directly.
  EXPECT_EQ(json.at("r").get<double>(), *analysis.r);
  EXPECT_EQ(json.at("R0").get<double>(), 0.9);  // 0.5 + 0.5 * 0.8
  EXPECT_EQ(json.at("generation_time").get<double>(), *analysis.generation_time);
  const ClassAnalysis& c = *analysis.classes;
  // Pairs each per-class key with the values it must hold, so one loop checks both arrays against
  // the analysis.
  const std::pair<const char*, const ClassValues*> per_class[] = {
      {"stable_age_distribution", &c.stable_age_distribution},
      {"reproductive_values", &c.reproductive_values}};
  for (const auto& [key, values] : per_class)
    EXPECT_EQ(json.at(key).get<std::vector<double>>(),
              std::vector<double>(values->begin(), values->end()))
        << key;
  // Each of the two objects must list survival before birth; sens picks which pair of analysis
  // arrays to compare against.
  for (const char* key : {"sensitivities", "elasticities"}) {
    EXPECT_EQ(Keys(json.at(key)), (std::vector<std::string>{"survival", "birth"})) << key;
    const bool sens = std::string(key) == "sensitivities";
    EXPECT_EQ(json.at(key).at("survival").get<ClassValues>(),
              sens ? c.survival_sensitivity : c.survival_elasticity);
    EXPECT_EQ(json.at(key).at("birth").get<ClassValues>(),
              sens ? c.birth_sensitivity : c.birth_elasticity);
  }
  // Lambda here is about 0.93, below 1, so there is no growth to stop and the value is null.
  EXPECT_TRUE(json.at("stopping_added_mortality").is_null());
  EXPECT_EQ(json.at("projection_matrix").get<ProjectionMatrix>(), analysis.matrix);
}

TEST(AnalysisReportTest, UndefinedValuesAreNull) {
  // With default-constructed rates, lambda and R0 are still written as the number 0, while every
  // value that needs a defined growth rate becomes null.
  const Json json = Json::parse(AnalysisJson(AnalyzeLifeRates(LifeRates{})));
  EXPECT_EQ(json.at("lambda"), 0);
  EXPECT_EQ(json.at("R0"), 0);
  for (const char* key : {"r", "generation_time", "stable_age_distribution", "reproductive_values",
                          "sensitivities", "elasticities", "stopping_added_mortality"})
    EXPECT_TRUE(json.at(key).is_null()) << key;
  EXPECT_EQ(json.at("projection_matrix").get<ProjectionMatrix>(), ProjectionMatrix{});
}

TEST(AnalysisReportTest, TextNamesTheStoppingMortality) {
  // Only the survival rates actually change; birth[1] is set to the 1.0 it already had.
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
  // The label is padded to a fixed column and the value printed to six significant digits,
  // followed directly by the newline.
  EXPECT_NE(text.find("lambda (yearly growth factor)           1.61803\n"), std::string::npos);
  // The shrinking two-class population takes the other branch of the same line.
  EXPECT_NE(AnalysisText(TwoClasses(), AnalyzeLifeRates(TwoClasses()))
                .find("none: the population does not grow"),
            std::string::npos);
}

TEST(PlainNumberTest, ShortestExactAndPointed) {
  // Numbers are written with the fewest digits that read back as the same double, so 0.1 stays 0.1
  // and 1/3 needs sixteen digits.
  EXPECT_EQ(PlainNumber(0.1), "0.1");
  EXPECT_EQ(PlainNumber(-3), "-3");
  // Small magnitudes switch to exponent form with a two-digit exponent.
  EXPECT_EQ(PlainNumber(1e-7), "1e-07");
  EXPECT_EQ(PlainNumber(1.0 / 3), "0.3333333333333333");
  // JSON has no NaN or infinity, so both are written as null.
  EXPECT_EQ(PlainNumber(std::nan("")), "null");
  EXPECT_EQ(PlainNumber(HUGE_VAL), "null");
}

}  // namespace
}  // namespace lumaq

namespace lumaq {
namespace {

// The summary holds the analysis only when asked for, between the seeds and the results.
TEST(AnalysisReportTest, SummaryJsonHoldsTheAnalysisWhenGiven) {
  // Version and file are filled so the summary has its usual keys to order against.
  RunSummary summary;
  summary.version = "0.1";
  summary.file = "/t.lmq";
  const Json without = Json::parse(SummaryJson(summary));
  EXPECT_FALSE(without.contains("analysis"));
  summary.analysis = AnalyzeLifeRates(TwoClasses());
  const Json with = Json::parse(SummaryJson(summary));
  std::vector<std::string> keys = Keys(without);
  // The expected order puts analysis just before results; if results were missing, find would
  // return end and analysis would be expected last.
  keys.insert(std::find(keys.begin(), keys.end(), "results"), "analysis");
  EXPECT_EQ(Keys(with), keys);
  // The embedded analysis must match the standalone AnalysisJson output exactly.
  EXPECT_EQ(with.at("analysis"), Json::parse(AnalysisJson(*summary.analysis)));
}

}  // namespace
}  // namespace lumaq
