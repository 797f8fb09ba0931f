// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/tolerable_report.h"

#include <algorithm>

#include "study/json_text.h"
#include "study/plain_number.h"
#include "study/summary_json.h"

namespace lumaq {

namespace {

std::string Optional(const std::optional<double>& value) {
  return value ? PlainNumber(*value) : "null";
}

std::string OutcomeCode(TolerableOutcome outcome) {
  switch (outcome) {
    case TolerableOutcome::kFound:
      return "found";
    case TolerableOutcome::kBelowThroughout:
      return "below_throughout";
    case TolerableOutcome::kAboveThroughout:
      break;
  }
  return "above_throughout";
}

// "0.048 (95 % CI 0.035 - 0.066)"
std::string RiskText(const Probability& p) {
  return ReadableNumber(p.estimate) + " (95 % CI " + ReadableNumber(p.ci95_low) + " - " +
         ReadableNumber(p.ci95_high) + ")";
}

const RiskEvaluation* At(const TolerableAnswer& answer, double value) {
  for (const RiskEvaluation& e : answer.evaluations)
    if (e.value == value) return &e;
  return nullptr;
}

}  // namespace

std::string TolerableRiskName(const TolerableRequest& request) {
  const std::string years =
      " within " + std::to_string(request.within) + (request.within == 1 ? " year" : " years");
  if (request.threshold)
    return "falling below " + std::to_string(*request.threshold) + " females" + years;
  return "extinction" + years;
}

std::string TolerableJson(const TolerableRequest& request, const TolerableAnswer& answer) {
  const bool found = answer.outcome == TolerableOutcome::kFound;
  std::string out =
      "{\"parameter\": " + JsonString(request.parameter) +
      ", \"risk\": " + (request.threshold ? "\"quasi_extinction\"" : "\"extinction\"") +
      ", \"max_risk\": " + PlainNumber(request.max_risk_percent) +
      ", \"within\": " + std::to_string(request.within) + ", \"between\": [" +
      PlainNumber(request.low) + ", " + PlainNumber(request.high) +
      "], \"tolerance\": " + PlainNumber(request.tolerance) + ",\n    \"outcome\": \"" +
      OutcomeCode(answer.outcome) +
      "\", \"rising\": " + (found ? (answer.rising ? "true" : "false") : "null") +
      ", \"value\": " + Optional(answer.value) + ", \"beyond\": " + Optional(answer.beyond) +
      ", \"uncertainty\": ";
  if (answer.uncertain_low)
    out += "{\"low\": " + PlainNumber(*answer.uncertain_low) +
           ", \"high\": " + PlainNumber(*answer.uncertain_high) + "}";
  else
    out += "null";
  out += ", \"monotone\": " + std::string(answer.monotone ? "true" : "false") +
         ",\n    \"evaluations\": [";
  for (std::size_t i = 0; i < answer.evaluations.size(); ++i) {
    const RiskEvaluation& e = answer.evaluations[i];
    out += (i ? ",\n      " : "\n      ") + std::string("{\"value\": ") + PlainNumber(e.value) +
           ", \"text\": " + JsonString(e.text) + ", \"events\": " + std::to_string(e.events) +
           ", \"trials\": " + std::to_string(e.trials) +
           ", \"risk\": {\"estimate\": " + PlainNumber(e.risk.estimate) +
           ", \"ci95_low\": " + PlainNumber(e.risk.ci95_low) +
           ", \"ci95_high\": " + PlainNumber(e.risk.ci95_high) + "}}";
  }
  return out + "]}";
}

std::string TolerableSummaryJson(const RunSummary& shared, const std::vector<TableSetting>& sets,
                                 const TolerableRequest& request, const TolerableAnswer& answer) {
  std::string out = "{\n" + RunFieldsJson(shared) + "  \"sets\": [";
  for (std::size_t i = 0; i < sets.size(); ++i)
    out += (i ? ", " : "") + JsonString(sets[i].cells.name + "=" + sets[i].text);
  return out + "],\n  \"tolerable\": " + TolerableJson(request, answer) + "\n}\n";
}

std::string TolerableText(const TolerableRequest& request, const TolerableAnswer& answer) {
  const std::string p = ReadableNumber(request.max_risk_percent) + " %";
  const std::string range = ReadableNumber(request.low) + " to " + ReadableNumber(request.high);
  std::string out = "Tolerable " + request.parameter + " at a risk of " +
                    TolerableRiskName(request) + " of at most " + p + "\n";
  const auto line = [&out](const std::string& label, const std::string& value) {
    out +=
        "  " + label + std::string(label.size() < 14 ? 14 - label.size() : 1, ' ') + value + "\n";
  };
  const RiskEvaluation& first = answer.evaluations.at(0);
  const RiskEvaluation& last = answer.evaluations.at(1);
  switch (answer.outcome) {
    case TolerableOutcome::kFound: {
      const RiskEvaluation* value = At(answer, *answer.value);
      const RiskEvaluation* beyond = At(answer, *answer.beyond);
      line("value found", value->text + ": risk " + RiskText(value->risk));
      line("beyond it", beyond->text + ": risk " + RiskText(beyond->risk) + ", above " + p);
      line("uncertainty", answer.uncertain_low
                              ? ReadableNumber(*answer.uncertain_low) + " to " +
                                    ReadableNumber(*answer.uncertain_high) +
                                    ": the values evaluated whose 95 % CI holds " + p
                              : "no value evaluated has a 95 % CI that holds " + p);
      break;
    }
    case TolerableOutcome::kBelowThroughout:
      line("value found",
           "none: the risk stays at or below " + p + " from " + range + " (" +
               ReadableNumber(first.risk.estimate) + " at " + ReadableNumber(first.value) + ", " +
               ReadableNumber(last.risk.estimate) + " at " + ReadableNumber(last.value) + ")");
      break;
    case TolerableOutcome::kAboveThroughout:
      line("value found",
           "none: the risk is above " + p + " from " + range + " (" +
               ReadableNumber(first.risk.estimate) + " at " + ReadableNumber(first.value) + ", " +
               ReadableNumber(last.risk.estimate) + " at " + ReadableNumber(last.value) + ")");
      break;
  }
  if (!answer.monotone)
    line("note", "the estimated risk is not monotone in the value: it may cross " + p +
                     " more than once, and the search found one crossing");

  std::vector<std::vector<std::string>> table = {
      {"evaluation", request.parameter, "events", "trials", "risk", "95% CI"}};
  for (std::size_t i = 0; i < answer.evaluations.size(); ++i) {
    const RiskEvaluation& e = answer.evaluations[i];
    table.push_back({std::to_string(i + 1), e.text, std::to_string(e.events),
                     std::to_string(e.trials), ReadableNumber(e.risk.estimate),
                     ReadableNumber(e.risk.ci95_low) + " - " + ReadableNumber(e.risk.ci95_high)});
  }
  std::vector<std::size_t> widths(table.front().size(), 0);
  for (const auto& cells : table)
    for (std::size_t c = 0; c < cells.size(); ++c) widths[c] = std::max(widths[c], cells[c].size());
  out += "\n";
  for (const auto& cells : table) {
    std::string row = " ";
    for (std::size_t c = 0; c < cells.size(); ++c)
      row += " " + cells[c] +
             std::string(c + 1 < cells.size() ? widths[c] - cells[c].size() + 1 : 0, ' ');
    out += row + "\n";
  }
  return out;
}

}  // namespace lumaq
