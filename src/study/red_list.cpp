// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/red_list.h"

#include <algorithm>
#include <cmath>

#include "study/json_keys.h"
#include "study/json_text.h"
#include "study/plain_number.h"
#include "study/risk_statistics.h"
#include "study/summary_json.h"

namespace lumaq {

namespace {

// max(floor, generations G), at most the longest horizon.
double Horizon(double floor, double generations, double generation_length) {
  // Example: CR with G = 4 gives max(10, 3 × 4) = 12 years, and G = 40 gives 120, cut to
  // kRedListYears = 100, so no horizon reaches past the years a run covers.
  return std::min<double>(kRedListYears, std::max(floor, generations * generation_length));
}

// Fields of one horizon, written by WriteJson in this order; the extinction probability goes out
// as a nested object through ProbabilityJson.
constexpr JsonKey<RedListHorizon> kHorizonKeys[] = {
    {.name = "category",
     .write = [](const RedListHorizon& h) { return JsonString(RedListCategoryCode(h.category)); }},
    {.name = "threshold",
     .write = [](const RedListHorizon& h) { return PlainNumber(h.threshold); }},
    {.name = "years", .write = [](const RedListHorizon& h) { return PlainNumber(h.years); }},
    {.name = "whole_years",
     .write = [](const RedListHorizon& h) { return JsonWhole(h.whole_years); }},
    {.name = "extinction_probability",
     .write = [](const RedListHorizon& h) { return ProbabilityJson(h.extinction); }},
};

// "criterion" is always "E"; "generation_length_from" tells whether G was passed in by the caller
// or taken from the analysis.
constexpr JsonKey<RedListAssessment> kAssessmentKeys[] = {
    {.name = "criterion", .write = [](const RedListAssessment&) { return JsonString("E"); }},
    {.name = "generation_length",
     .write = [](const RedListAssessment& a) { return PlainNumber(a.generation_length); }},
    {.name = "generation_length_from",
     .write =
         [](const RedListAssessment& a) {
           return JsonString(a.generation_length_given ? "given" : "analysis");
         }},
    {.name = "press", .write = [](const RedListAssessment& a) { return JsonWhole(a.press); }},
    {.name = "trials", .write = [](const RedListAssessment& a) { return JsonWhole(a.trials); }},
    {.name = "horizons",
     .write =
         [](const RedListAssessment& a) {
           // Each horizon becomes its own object through kHorizonKeys, inside one JSON list.
           return WriteJsonList(a.horizons,
                                [](const RedListHorizon& h) { return WriteJson(h, kHorizonKeys); });
         }},
    {.name = "category",
     .write =
         [](const RedListAssessment& a) { return JsonString(RedListCategoryCode(a.category)); }},
    {.name = "category_at_ci95_low",
     .write =
         [](const RedListAssessment& a) {
           return JsonString(RedListCategoryCode(a.category_at_ci95_low));
         }},
    {.name = "category_at_ci95_high",
     .write =
         [](const RedListAssessment& a) {
           return JsonString(RedListCategoryCode(a.category_at_ci95_high));
         }},
};

// A fraction as a percentage for the text: 0.5 gives "50 %", 0.1 gives "10 %".
std::string Percent(double fraction) { return ReadableNumber(fraction * 100) + " %"; }

}  // namespace

// The horizons run from the most severe category to the least, the order RedListCategoryOf needs
// to return the most severe match; Vulnerable always takes the full 100 years, whatever G is.
std::vector<RedListHorizon> RedListHorizons(double generation_length) {
  std::vector<RedListHorizon> horizons(3);
  horizons[0].category = RedListCategory::kCriticallyEndangered;
  horizons[0].threshold = 0.5;
  horizons[0].years = Horizon(10, 3, generation_length);
  horizons[1].category = RedListCategory::kEndangered;
  horizons[1].threshold = 0.2;
  horizons[1].years = Horizon(20, 5, generation_length);
  horizons[2].category = RedListCategory::kVulnerable;
  horizons[2].threshold = 0.1;
  horizons[2].years = kRedListYears;
  // Rounded up, but not past a whole year that the product missed by its last bits (3 x 10/3).
  for (RedListHorizon& h : horizons)
    h.whole_years = static_cast<std::int32_t>(std::ceil(h.years * (1 - 1e-12)));
  return horizons;
}

// probabilities must hold at least horizons.size() values. The first horizon whose threshold is
// reached wins: 0.6, 0.3, 0.15 gives Critically Endangered, while 0.05, 0.15, 0.3 gives
// Vulnerable, since 0.15 is below the 0.2 of Endangered.
RedListCategory RedListCategoryOf(const std::vector<RedListHorizon>& horizons,
                                  const std::vector<double>& probabilities) {
  for (std::size_t i = 0; i < horizons.size(); ++i)
    if (probabilities[i] >= horizons[i].threshold) return horizons[i].category;
  return RedListCategory::kNotThreatened;
}

std::optional<RedListAssessment> AssessRedList(const PressRecord& record, std::int32_t press,
                                               double generation_length, bool given) {
  // Only trials that ended form the denominator, so dropped or unfinished trials do not count.
  const std::int64_t n = record.trials_ended;
  // With no ended trial there is nothing to estimate from, so there is no assessment.
  if (n <= 0) return std::nullopt;
  RedListAssessment out;
  out.generation_length = generation_length;
  out.generation_length_given = given;
  out.press = press;
  out.trials = n;
  out.horizons = RedListHorizons(generation_length);
  std::vector<double> estimates, lows, highs;
  for (RedListHorizon& h : out.horizons) {
    std::int64_t extinct = 0;
    // extinct_in_year maps a year to the trials that died out in it, so summing the years up to
    // the horizon gives the cumulative count: whole_years 12 with {5: 3, 12: 2, 30: 1} gives 5.
    for (const auto& [year, count] : record.extinct_in_year)
      if (year <= h.whole_years) extinct += count;
    h.extinction = WilsonInterval(extinct, n);
    estimates.push_back(h.extinction.estimate);
    lows.push_back(h.extinction.ci95_low);
    highs.push_back(h.extinction.ci95_high);
  }
  // A higher probability can only keep or raise the category, so the low bounds give the mildest
  // category within the intervals and the high bounds the most severe.
  out.category = RedListCategoryOf(out.horizons, estimates);
  out.category_at_ci95_low = RedListCategoryOf(out.horizons, lows);
  out.category_at_ci95_high = RedListCategoryOf(out.horizons, highs);
  return out;
}

// kNotThreatened leaves the switch for the shared return below it, and so does any value outside
// the enum.
std::string RedListCategoryName(RedListCategory category) {
  switch (category) {
    case RedListCategory::kCriticallyEndangered:
      return "Critically Endangered";
    case RedListCategory::kEndangered:
      return "Endangered";
    case RedListCategory::kVulnerable:
      return "Vulnerable";
    case RedListCategory::kNotThreatened:
      break;
  }
  return "not threatened under criterion E";
}

// The short codes for the JSON; kNotThreatened and any other value fall through to the return
// after the switch.
std::string RedListCategoryCode(RedListCategory category) {
  switch (category) {
    case RedListCategory::kCriticallyEndangered:
      return "CR";
    case RedListCategory::kEndangered:
      return "EN";
    case RedListCategory::kVulnerable:
      return "VU";
    case RedListCategory::kNotThreatened:
      break;
  }
  return "not threatened";
}

std::string RedListJson(const RedListAssessment& assessment) {
  return WriteJson(assessment, kAssessmentKeys);
}

std::string RedListText(const RedListAssessment& a) {
  // "trial" in the singular for exactly one trial, "trials" otherwise.
  std::string out = "Red List criterion E (IUCN), from press " + std::to_string(a.press) + " (" +
                    std::to_string(a.trials) + (a.trials == 1 ? " trial" : " trials") + ")\n";
  // Labels are padded to 24 columns: "category" (8 characters) gets 16 spaces, and a label of 24
  // or more characters gets a single space.
  const auto line = [&out](const std::string& label, const std::string& value) {
    out +=
        "  " + label + std::string(label.size() < 24 ? 24 - label.size() : 1, ' ') + value + "\n";
  };
  line("generation length",
       ReadableNumber(a.generation_length) + (a.generation_length_given
                                                  ? " years (as given)"
                                                  : " years (the table's generation time)"));
  for (const RedListHorizon& h : a.horizons) {
    const Probability& p = h.extinction;
    line(RedListCategoryName(h.category),
         "P(extinct within " + std::to_string(h.whole_years) + " years) " +
             ReadableNumber(p.estimate) + " (95 % CI " + ReadableNumber(p.ci95_low) + " - " +
             ReadableNumber(p.ci95_high) + "), at least " + Percent(h.threshold));
  }
  // When both bounds give the same category it is named once; otherwise the text reads "low to
  // high".
  std::string bounds = RedListCategoryName(a.category_at_ci95_low);
  if (a.category_at_ci95_high != a.category_at_ci95_low)
    bounds += " to " + RedListCategoryName(a.category_at_ci95_high);
  line("category", RedListCategoryName(a.category) + " (at the 95 % CI's bounds: " + bounds + ")");
  return out;
}

}  // namespace lumaq
