// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/analysis_report.h"

#include <limits>
#include <optional>

#include "study/json_field.h"
#include "study/plain_number.h"

namespace lumaq {

namespace {

// Pads the text with spaces to `width`; a text already that wide or wider gets one space, so
// adjacent columns never run together. For example, "sens.birth" (10 bytes) at width 12 becomes 12
// bytes, and a 13-byte number at width 12 becomes 14.
std::string Padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

// The largest finite double, used as the open-ended bound of the ranges that reading checks.
constexpr double kHuge = std::numeric_limits<double>::max();

std::string JsonArray(const ClassValues& values) { return WriteJsonList(values, PlainNumber); }

// A figure for survival and for births, per class.
struct ClassPair {
  // References, not copies: a ClassPair must not outlive the ClassAnalysis it is built from, which
  // holds here because each pair is made and written within one expression.
  const ClassValues& survival;
  const ClassValues& birth;
};

// Writes the pair as an object with a "survival" and a "birth" list; neither key has a read, so
// the pair is never read back.
constexpr JsonKey<ClassPair> kClassPairKeys[] = {
    {.name = "survival", .write = [](const ClassPair& p) { return JsonArray(p.survival); }},
    {.name = "birth", .write = [](const ClassPair& p) { return JsonArray(p.birth); }},
};

// A figure per class, null when the analysis has none.
template <typename Write>
std::string PerClass(const LeslieAnalysis& a, Write write) {
  // When the analysis has no per-class figures, the key's value is the JSON literal null rather
  // than a list.
  return a.classes ? write(*a.classes) : std::string("null");
}

// Only "lambda" and "stopping_added_mortality" have a read; the other keys are written for the
// summary and skipped by ReadAnalysis. Lambda is read within 0 .. kHuge; the added mortality may
// be absent or lie within -kHuge .. kHuge.
constexpr JsonKey<LeslieAnalysis> kAnalysisKeys[] = {
    {.name = "lambda",
     .write = [](const LeslieAnalysis& a) { return PlainNumber(a.lambda); },
     .read = [](const JsonField& f, LeslieAnalysis& a) { a.lambda = f.Real(0, kHuge); }},
    {.name = "r", .write = [](const LeslieAnalysis& a) { return JsonReal(a.r); }},
    {.name = "R0", .write = [](const LeslieAnalysis& a) { return PlainNumber(a.R0); }},
    {.name = "generation_time",
     .write = [](const LeslieAnalysis& a) { return JsonReal(a.generation_time); }},
    {.name = "stable_age_distribution",
     .write =
         [](const LeslieAnalysis& a) {
           return PerClass(
               a, [](const ClassAnalysis& c) { return JsonArray(c.stable_age_distribution); });
         }},
    {.name = "reproductive_values",
     .write =
         [](const LeslieAnalysis& a) {
           return PerClass(a,
                           [](const ClassAnalysis& c) { return JsonArray(c.reproductive_values); });
         }},
    {.name = "sensitivities",
     .write =
         [](const LeslieAnalysis& a) {
           return PerClass(a, [](const ClassAnalysis& c) {
             // Sensitivities and elasticities are each an object of two per-class lists, built
             // from a temporary ClassPair over the class figures.
             return WriteJson(ClassPair{c.survival_sensitivity, c.birth_sensitivity},
                              kClassPairKeys);
           });
         }},
    {.name = "elasticities",
     .write =
         [](const LeslieAnalysis& a) {
           return PerClass(a, [](const ClassAnalysis& c) {
             return WriteJson(ClassPair{c.survival_elasticity, c.birth_elasticity}, kClassPairKeys);
           });
         }},
    {.name = "stopping_added_mortality",
     .write = [](const LeslieAnalysis& a) { return JsonReal(a.stopping_added_mortality); },
     .read = [](const JsonField& f,
                LeslieAnalysis& a) { a.stopping_added_mortality = f.OptionalReal(-kHuge, kHuge); }},
    {.name = "projection_matrix",
     .write = [](const LeslieAnalysis& a) { return WriteJsonList(a.matrix, JsonArray); }},
};

}  // namespace

std::string AnalysisText(const LifeRates& rates, const LeslieAnalysis& analysis) {
  std::string out = "Analysis of the table as the model uses it\n";
  const auto line = [&out](const std::string& label, const std::string& value) {
    out += "  " + Padded(label, 40) + value + "\n";
  };
  line("lambda (yearly growth factor)", ReadableNumber(analysis.lambda));
  // r and the generation time are optional; an empty one prints as "none" instead of a number.
  line("r = ln lambda", analysis.r ? ReadableNumber(*analysis.r) : "none");
  line("R0 (female calves per newborn female)", ReadableNumber(analysis.R0));
  line("generation time (years)",
       analysis.generation_time ? ReadableNumber(*analysis.generation_time) : "none");
  // The added mortality is held as a yearly fraction and is multiplied by 100 here to print it as
  // a percent a year.
  line("added mortality that stops growth",
       analysis.stopping_added_mortality
           ? ReadableNumber(*analysis.stopping_added_mortality * 100) +
                 " % a year in every class 0-14, on top of the table's"
           : std::string("none: the population does not grow"));

  // The header's widths (7, 10, 10, then 12 for each later column) match the paddings of each row
  // below, so headings line up with their values; the last column is left unpadded.
  out += "\n" + Padded("class", 7) + Padded("survival", 10) + Padded("birth", 10) +
         Padded("stable", 12) + Padded("repr.value", 12) + Padded("sens.surv", 12) +
         Padded("sens.birth", 12) + Padded("elast.surv", 12) + "elast.birth\n";
  // One row per class; without per-class figures only the class number, survival and birth appear,
  // and the trailing spaces of the last padded column are cut so no line ends in blanks.
  for (int a = 0; a < kAgeClasses; ++a) {
    std::string row = Padded(std::to_string(a), 7) + Padded(ReadableNumber(rates.survival[a]), 10) +
                      Padded(ReadableNumber(rates.birth[a]), 10);
    if (analysis.classes) {
      const ClassAnalysis& c = *analysis.classes;
      row += Padded(ReadableNumber(c.stable_age_distribution[a]), 12) +
             Padded(ReadableNumber(c.reproductive_values[a]), 12) +
             Padded(ReadableNumber(c.survival_sensitivity[a]), 12) +
             Padded(ReadableNumber(c.birth_sensitivity[a]), 12) +
             Padded(ReadableNumber(c.survival_elasticity[a]), 12) +
             ReadableNumber(c.birth_elasticity[a]);
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out += row + "\n";
  }

  out += "\nProjection matrix (row: class next year; column: class this year)\n";
  for (const auto& matrix_row : analysis.matrix) {
    std::string row;
    // Each entry is padded to 9 columns, and an entry of exactly 0 prints as a bare "0".
    for (double entry : matrix_row) row += Padded(entry == 0 ? "0" : ReadableNumber(entry), 9);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out += row + "\n";
  }
  return out;
}

std::string AnalysisJson(const LeslieAnalysis& analysis) {
  return WriteJson(analysis, kAnalysisKeys);
}

// Keys without a read leave their fields as the default-constructed LeslieAnalysis has them.
LeslieAnalysis ReadAnalysis(const JsonField& field) {
  LeslieAnalysis analysis;
  ReadJson(field, kAnalysisKeys, analysis);
  return analysis;
}

}  // namespace lumaq
