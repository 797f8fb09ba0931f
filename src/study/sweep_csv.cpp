// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/sweep_csv.h"

#include "study/plain_number.h"

namespace lumaq {

namespace {

// A field as RFC 4180 has it: quoted, with its quotes doubled, when it holds a quote, a comma
// or a line break, or starts or ends with a blank that a reader might trim.
std::string CsvField(const std::string& text) {
  const bool quote = text.find_first_of("\",\r\n") != std::string::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string Field(const std::optional<double>& value) {
  return value ? PlainNumber(*value) : std::string();
}

}  // namespace

SweepRow SweepRowOf(std::vector<std::string> values, const LeslieAnalysis& analysis,
                    const RunSummary& summary) {
  SweepRow row;
  row.values = std::move(values);
  row.lambda = analysis.lambda;
  row.stopping_added_mortality = analysis.stopping_added_mortality;
  if (summary.presses.empty()) return row;
  const PressSummary& last = summary.presses.back();
  row.extinctions = last.extinctions;
  row.extinction_probability = last.extinction_probability;
  row.growth_mean = last.growth_mean;
  row.growth_variance = last.growth_variance;
  if (last.final_total) row.final_total_median = last.final_total->median;
  if (last.quasi_extinction) row.quasi_extinction = last.quasi_extinction->probability;
  if (last.stochastic_r) row.stochastic_r = last.stochastic_r->mean;
  return row;
}

std::string SweepCsv(const std::vector<std::string>& names, bool threshold,
                     const std::vector<SweepRow>& rows) {
  std::string out;
  for (const std::string& name : names) out += CsvField(name) + ",";
  out +=
      "lambda,stopping_added_mortality,extinctions,extinction_probability,ci95_low,ci95_high,"
      "growth_mean,growth_variance,final_total_median";
  out += threshold ? ",quasi_extinction_probability,stochastic_r\n" : ",stochastic_r\n";
  for (const SweepRow& row : rows) {
    for (const std::string& value : row.values) out += CsvField(value) + ",";
    out += PlainNumber(row.lambda) + "," + Field(row.stopping_added_mortality) + ",";
    out += (row.extinctions ? std::to_string(*row.extinctions) : std::string()) + ",";
    const auto& p = row.extinction_probability;
    out += (p ? PlainNumber(p->estimate) + "," + PlainNumber(p->ci95_low) + "," +
                    PlainNumber(p->ci95_high)
              : std::string(",,")) +
           ",";
    out += Field(row.growth_mean) + "," + Field(row.growth_variance) + "," +
           Field(row.final_total_median);
    if (threshold)
      out += "," +
             (row.quasi_extinction ? PlainNumber(row.quasi_extinction->estimate) : std::string());
    out += "," + Field(row.stochastic_r) + "\n";
  }
  return out;
}

}  // namespace lumaq
