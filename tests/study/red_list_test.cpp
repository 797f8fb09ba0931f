// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Criterion E of the Red List: the horizons against generation lengths worked by hand, and the
// categories of presses whose counts are built to give them (Wilson bounds from a 40-digit
// decimal computation at z = 1.959964).
#include "study/red_list.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

namespace lumaq {
namespace {

using Category = RedListCategory;

TEST(RedListTest, HorizonsFollowTheGenerationLength) {
  struct Case {
    double generation_length;
    double critical, endangered;           // max(10, 3G) and max(20, 5G), at most 100
    int critical_whole, endangered_whole;  // rounded up
  };
  const Case kCases[] = {
      {0.5, 10, 20, 10, 20},       // short generations: the floors of 10 and 20 years
      {2, 10, 20, 10, 20},         // 3G = 6, 5G = 10
      {10.0 / 3, 10, 20, 10, 20},  // 3G is 10 up to its last bit
      {5, 15, 25, 15, 25},         //
      {12.5, 37.5, 62.5, 38, 63},  // half years count as the year under way
      {19.4, 58.2, 97, 59, 97},    //
      {30, 90, 100, 90, 100},      // 5G = 150, held to 100
      {40, 100, 100, 100, 100},    // both held to 100
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("G = " + std::to_string(c.generation_length));
    const auto horizons = RedListHorizons(c.generation_length);
    ASSERT_EQ(horizons.size(), 3u);
    EXPECT_EQ(horizons[0].category, Category::kCriticallyEndangered);
    EXPECT_EQ(horizons[0].threshold, 0.5);
    EXPECT_DOUBLE_EQ(horizons[0].years, c.critical);
    EXPECT_EQ(horizons[0].whole_years, c.critical_whole);
    EXPECT_EQ(horizons[1].category, Category::kEndangered);
    EXPECT_EQ(horizons[1].threshold, 0.2);
    EXPECT_DOUBLE_EQ(horizons[1].years, c.endangered);
    EXPECT_EQ(horizons[1].whole_years, c.endangered_whole);
    EXPECT_EQ(horizons[2].category, Category::kVulnerable);
    EXPECT_EQ(horizons[2].threshold, 0.1);
    EXPECT_EQ(horizons[2].years, 100);
    EXPECT_EQ(horizons[2].whole_years, 100);
  }
}

// A press of n trials, `extinct` of them dying out in year `year`, the rest surviving 100 years.
PressRecord PressOf(std::int64_t n, std::int64_t extinct, std::int32_t year) {
  PressRecord record;
  record.trials = static_cast<std::int32_t>(n);
  record.years = 100;
  record.trials_ended = n;
  record.extinctions = extinct;
  if (extinct > 0) record.extinct_in_year[year] = extinct;
  record.complete = true;
  return record;
}

TEST(RedListTest, CategoriesFromTheEstimatesAndTheBounds) {
  struct Case {
    const char* name;
    double generation_length;
    std::int64_t n, extinct;
    std::int32_t year;
    Category estimate, at_low, at_high;
  };
  const Case kCases[] = {
      // 60 of 100 within 3 years: 0.502 to 0.691 at every horizon.
      {"most die at once", 5, 100, 60, 3, Category::kCriticallyEndangered,
       Category::kCriticallyEndangered, Category::kCriticallyEndangered},
      // All of 100: the lower bound 0.963.
      {"all die", 5, 100, 100, 1, Category::kCriticallyEndangered, Category::kCriticallyEndangered,
       Category::kCriticallyEndangered},
      // 13 of 100 in year 20, after 15 years (3G) and within 25 (5G): 0.13 (0.0776 to 0.2098).
      {"between the thresholds", 5, 100, 13, 20, Category::kVulnerable, Category::kNotThreatened,
       Category::kEndangered},
      // 12 of 100: the upper bound 0.1981 stays below 20 %.
      {"upper bound just below", 5, 100, 12, 20, Category::kVulnerable, Category::kNotThreatened,
       Category::kVulnerable},
      // 5 of 10 within 10 years: exactly 50 % is enough; the lower bound 0.2366 still EN.
      {"exactly the threshold", 2, 10, 5, 10, Category::kCriticallyEndangered,
       Category::kEndangered, Category::kCriticallyEndangered},
      // Year 38 is within 3G = 37.5 rounded up, year 39 only within 5G = 62.5.
      {"in the year under way at 3G", 12.5, 4, 2, 38, Category::kCriticallyEndangered,
       Category::kVulnerable, Category::kCriticallyEndangered},
      // None within 38 years: the upper bound there, z^2 / (4 + z^2) = 0.49, stays below 50 %.
      {"a year after 3G", 12.5, 4, 2, 39, Category::kEndangered, Category::kVulnerable,
       Category::kEndangered},
      // After the 100 years no horizon counts it.
      {"none die", 5, 1000, 0, 1, Category::kNotThreatened, Category::kNotThreatened,
       Category::kNotThreatened},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto a = AssessRedList(PressOf(c.n, c.extinct, c.year), 2, c.generation_length, true);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->category, c.estimate);
    EXPECT_EQ(a->category_at_ci95_low, c.at_low);
    EXPECT_EQ(a->category_at_ci95_high, c.at_high);
    EXPECT_EQ(a->press, 2);
    EXPECT_EQ(a->trials, c.n);
  }
}

TEST(RedListTest, ProbabilitiesAreCountedUpToEachHorizon) {
  PressRecord record = PressOf(100, 0, 1);
  record.extinct_in_year = {{15, 7}, {16, 6}, {25, 3}, {100, 2}};
  record.extinctions = 18;
  const auto a = AssessRedList(record, 1, 5, false);  // horizons 15, 25, 100
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->horizons[0].extinction.estimate, 0.07);
  EXPECT_EQ(a->horizons[1].extinction.estimate, 0.16);
  EXPECT_EQ(a->horizons[2].extinction.estimate, 0.18);
  // Wilson(13 of 100) by hand, as above.
  record.extinct_in_year = {{20, 13}};
  const auto b = AssessRedList(record, 1, 5, false);
  EXPECT_NEAR(b->horizons[1].extinction.ci95_low, 0.07757167395660299, 1e-13);
  EXPECT_NEAR(b->horizons[1].extinction.ci95_high, 0.20980351513245424, 1e-13);
  EXPECT_EQ(b->horizons[0].extinction.ci95_low, 0.0);
}

TEST(RedListTest, NothingToAssessWithoutTrials) {
  EXPECT_FALSE(AssessRedList(PressRecord{}, 1, 5, false).has_value());
}

TEST(RedListTest, JsonAndTextSayTheHorizonsAndCategories) {
  const auto a = AssessRedList(PressOf(100, 13, 20), 1, 5, false);
  ASSERT_TRUE(a.has_value());
  const auto json = nlohmann::json::parse(RedListJson(*a));
  EXPECT_EQ(json["criterion"], "E");
  EXPECT_EQ(json["generation_length"], 5.0);
  EXPECT_EQ(json["generation_length_from"], "analysis");
  EXPECT_EQ(json["press"], 1);
  EXPECT_EQ(json["trials"], 100);
  const char* const kCodes[] = {"CR", "EN", "VU"};
  const double kThresholds[] = {0.5, 0.2, 0.1};
  const int kYears[] = {15, 25, 100};
  ASSERT_EQ(json["horizons"].size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const auto& h = json["horizons"][i];
    EXPECT_EQ(h["category"], kCodes[i]);
    EXPECT_EQ(h["threshold"], kThresholds[i]);
    EXPECT_EQ(h["years"], kYears[i]);
    EXPECT_EQ(h["whole_years"], kYears[i]);
  }
  // None within 15 years: the upper bound z^2 / (n + z^2).
  EXPECT_NEAR(json["horizons"][0]["extinction_probability"]["ci95_high"].get<double>(),
              0.036993498768996266, 1e-13);
  EXPECT_NEAR(json["horizons"][2]["extinction_probability"]["ci95_low"].get<double>(),
              0.07757167395660299, 1e-13);
  EXPECT_EQ(json["category"], "VU");
  EXPECT_EQ(json["category_at_ci95_low"], "not threatened");
  EXPECT_EQ(json["category_at_ci95_high"], "EN");
  const std::string text = RedListText(*a);
  EXPECT_NE(text.find("generation length       5 years (the table's generation time)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Endangered              P(extinct within 25 years) 0.13 (95 % CI "
                      "0.0775717 - 0.209804), at least 20 %"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("category                Vulnerable (at the 95 % CI's bounds: not "
                      "threatened under criterion E to Endangered)"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace lumaq
