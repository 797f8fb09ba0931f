// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/analysis_report.h"

#include <optional>

#include "study/plain_number.h"

namespace lumaq {

namespace {

std::string Padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

std::string JsonOptional(const std::optional<double>& value) {
  return value ? PlainNumber(*value) : "null";
}

std::string JsonArray(const ClassValues& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + PlainNumber(values[i]);
  return out + "]";
}

}  // namespace

std::string AnalysisText(const LifeRates& rates, const LeslieAnalysis& analysis) {
  std::string out = "Analysis of the table as the model uses it\n";
  const auto line = [&out](const std::string& label, const std::string& value) {
    out += "  " + Padded(label, 40) + value + "\n";
  };
  line("lambda (yearly growth factor)", ReadableNumber(analysis.lambda));
  line("r = ln lambda", analysis.r ? ReadableNumber(*analysis.r) : "none");
  line("R0 (female calves per newborn female)", ReadableNumber(analysis.R0));
  line("generation time (years)",
       analysis.generation_time ? ReadableNumber(*analysis.generation_time) : "none");
  line("added mortality that stops growth",
       analysis.stopping_added_mortality
           ? ReadableNumber(*analysis.stopping_added_mortality * 100) +
                 " % a year in every class 0-14, on top of the table's"
           : std::string("none: the population does not grow"));

  out += "\n" + Padded("class", 7) + Padded("survival", 10) + Padded("birth", 10) +
         Padded("stable", 12) + Padded("repr.value", 12) + Padded("sens.surv", 12) +
         Padded("sens.birth", 12) + Padded("elast.surv", 12) + "elast.birth\n";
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
    for (double entry : matrix_row) row += Padded(entry == 0 ? "0" : ReadableNumber(entry), 9);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out += row + "\n";
  }
  return out;
}

std::string AnalysisJson(const LeslieAnalysis& analysis) {
  const std::optional<ClassAnalysis>& c = analysis.classes;
  const auto per_class = [&c](ClassValues ClassAnalysis::*member) {
    return c ? JsonArray((*c).*member) : std::string("null");
  };
  std::string out =
      "{\"lambda\": " + PlainNumber(analysis.lambda) + ", \"r\": " + JsonOptional(analysis.r) +
      ", \"R0\": " + PlainNumber(analysis.R0) +
      ", \"generation_time\": " + JsonOptional(analysis.generation_time) +
      ", \"stable_age_distribution\": " + per_class(&ClassAnalysis::stable_age_distribution) +
      ", \"reproductive_values\": " + per_class(&ClassAnalysis::reproductive_values) +
      ", \"sensitivities\": " +
      (c ? "{\"survival\": " + JsonArray(c->survival_sensitivity) +
               ", \"birth\": " + JsonArray(c->birth_sensitivity) + "}"
         : std::string("null")) +
      ", \"elasticities\": " +
      (c ? "{\"survival\": " + JsonArray(c->survival_elasticity) +
               ", \"birth\": " + JsonArray(c->birth_elasticity) + "}"
         : std::string("null")) +
      ", \"stopping_added_mortality\": " + JsonOptional(analysis.stopping_added_mortality) +
      ", \"projection_matrix\": [";
  for (std::size_t i = 0; i < analysis.matrix.size(); ++i)
    out += (i ? ", " : "") + JsonArray(analysis.matrix[i]);
  return out + "]}";
}

}  // namespace lumaq
