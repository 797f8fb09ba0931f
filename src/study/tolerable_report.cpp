// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/tolerable_report.h"

#include "study/json_keys.h"
#include "study/json_text.h"
#include "study/plain_number.h"
#include "study/summary_json.h"
#include "study/text_table.h"

namespace lumaq {

namespace {

// kAboveThroughout breaks out to the return after the switch, which any other value also reaches.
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

// The question and its answer; the answer's keys from "outcome" on a line, the evaluations one
// a line.
struct TolerableFields {
  // These are references, so a TolerableFields lives only for one TolerableJson call.
  const TolerableRequest& request;
  const TolerableAnswer& answer;
};

// Members are joined by ", ". The keys marked new_line ("outcome" and "evaluations") each start a
// line four blanks in.
constexpr JsonLayout kTolerableLayout{"{", ", ", "}", ",\n    "};
// Each evaluation goes on its own line, six blanks in.
constexpr JsonLayout kEvaluationsLayout{"[\n      ", ",\n      ", "]"};

// One evaluation holds the value tried, its text, the events out of the trials, and the estimated
// risk.
constexpr JsonKey<RiskEvaluation> kEvaluationKeys[] = {
    {.name = "value", .write = [](const RiskEvaluation& e) { return PlainNumber(e.value); }},
    {.name = "text", .write = [](const RiskEvaluation& e) { return JsonString(e.text); }},
    {.name = "events", .write = [](const RiskEvaluation& e) { return JsonWhole(e.events); }},
    {.name = "trials", .write = [](const RiskEvaluation& e) { return JsonWhole(e.trials); }},
    {.name = "risk", .write = [](const RiskEvaluation& e) { return ProbabilityJson(e.risk); }},
};

// The interval of values whose risk's 95 % interval holds the largest tolerable risk.
struct Uncertainty {
  double low = 0, high = 0;
};

constexpr JsonKey<Uncertainty> kUncertaintyKeys[] = {
    {.name = "low", .write = [](const Uncertainty& u) { return PlainNumber(u.low); }},
    {.name = "high", .write = [](const Uncertainty& u) { return PlainNumber(u.high); }},
};

constexpr JsonKey<TolerableFields> kTolerableKeys[] = {
    {.name = "parameter",
     .write = [](const TolerableFields& t) { return JsonString(t.request.parameter); }},
    {.name = "risk",
     .write =
         [](const TolerableFields& t) {
           // The risk named depends on whether a threshold was given.
           return JsonString(t.request.threshold ? "quasi_extinction" : "extinction");
         }},
    {.name = "max_risk",
     .write = [](const TolerableFields& t) { return PlainNumber(t.request.max_risk_percent); }},
    {.name = "within",
     .write = [](const TolerableFields& t) { return JsonWhole(t.request.within); }},
    {.name = "between",
     .write =
         [](const TolerableFields& t) {
           // The searched range is written as a two-number list [low, high].
           return JoinJsonList({PlainNumber(t.request.low), PlainNumber(t.request.high)});
         }},
    {.name = "tolerance",
     .write = [](const TolerableFields& t) { return PlainNumber(t.request.tolerance); }},
    {.name = "outcome",
     .write = [](const TolerableFields& t) { return JsonString(OutcomeCode(t.answer.outcome)); },
     .new_line = true},
    {.name = "rising",
     .write =
         [](const TolerableFields& t) {
           // rising is given only with a found value; every other outcome writes null.
           if (t.answer.outcome != TolerableOutcome::kFound) return std::string("null");
           return std::string(t.answer.rising ? "true" : "false");
         }},
    {.name = "value", .write = [](const TolerableFields& t) { return JsonReal(t.answer.value); }},
    {.name = "beyond", .write = [](const TolerableFields& t) { return JsonReal(t.answer.beyond); }},
    {.name = "uncertainty",
     .write =
         [](const TolerableFields& t) {
           // The uncertainty is null when there is no low end. uncertain_high is read as present
           // whenever uncertain_low is.
           if (!t.answer.uncertain_low) return std::string("null");
           return WriteJson(Uncertainty{*t.answer.uncertain_low, *t.answer.uncertain_high},
                            kUncertaintyKeys);
         }},
    {.name = "monotone",
     .write =
         [](const TolerableFields& t) {
           return std::string(t.answer.monotone ? "true" : "false");
         }},
    {.name = "evaluations",
     .write =
         [](const TolerableFields& t) {
           // Every evaluation is written, in the order held.
           return WriteJsonList(
               t.answer.evaluations,
               [](const RiskEvaluation& e) { return WriteJson(e, kEvaluationKeys); },
               kEvaluationsLayout);
         },
     .new_line = true},
};

// "0.048 (95 % CI 0.035 - 0.066)"
std::string RiskText(const Probability& p) {
  return ReadableNumber(p.estimate) + " (95 % CI " + ReadableNumber(p.ci95_low) + " - " +
         ReadableNumber(p.ci95_high) + ")";
}

// Returns the first evaluation whose value equals `value` exactly, or nullptr when none does.
const RiskEvaluation* At(const TolerableAnswer& answer, double value) {
  for (const RiskEvaluation& e : answer.evaluations)
    if (e.value == value) return &e;
  return nullptr;
}

}  // namespace

std::string TolerableRiskName(const TolerableRequest& request) {
  // A within of 1 gives " within 1 year", and 10 gives " within 10 years".
  const std::string years =
      " within " + std::to_string(request.within) + (request.within == 1 ? " year" : " years");
  // With a threshold of 20 the name is "falling below 20 females within 10 years"; without a
  // threshold it is "extinction within 10 years".
  if (request.threshold)
    return "falling below " + std::to_string(*request.threshold) + " females" + years;
  return "extinction" + years;
}

std::string TolerableJson(const TolerableRequest& request, const TolerableAnswer& answer) {
  // This is the "tolerable" object alone, which TolerableSummaryJson also embeds.
  return WriteJson(TolerableFields{request, answer}, kTolerableKeys, kTolerableLayout);
}

std::string TolerableSummaryJson(const RunSummary& shared, const std::vector<TableSetting>& sets,
                                 const TolerableRequest& request, const TolerableAnswer& answer) {
  // The run's members come first, then "sets" as "name=text", then the "tolerable" block.
  JsonMembers members = RunMembers(shared);
  std::vector<std::string> set_texts;
  for (const TableSetting& set : sets) set_texts.push_back(set.cells.name + "=" + set.text);
  members.push_back({kSetsKey, JsonStrings(set_texts)});
  members.push_back({"tolerable", TolerableJson(request, answer)});
  return JoinJsonMembers(members, kJsonFile);
}

std::string TolerableText(const TolerableRequest& request, const TolerableAnswer& answer) {
  // This is the largest tolerable risk followed by " %", and it is used in every line below.
  const std::string p = ReadableNumber(request.max_risk_percent) + " %";
  const std::string range = ReadableNumber(request.low) + " to " + ReadableNumber(request.high);
  std::string out = "Tolerable " + request.parameter + " at a risk of " +
                    TolerableRiskName(request) + " of at most " + p + "\n";
  // Each line indents two blanks and pads the label to 14 columns, while a label of 14 or more
  // characters gets one blank. "value found" has 11 characters, so it gets 3 blanks.
  const auto line = [&out](const std::string& label, const std::string& value) {
    out +=
        "  " + label + std::string(label.size() < 14 ? 14 - label.size() : 1, ' ') + value + "\n";
  };
  // at() throws std::out_of_range when there are fewer than two evaluations. The first two are the
  // ones the "none" lines report beside the range.
  const RiskEvaluation& first = answer.evaluations.at(0);
  const RiskEvaluation& last = answer.evaluations.at(1);
  // Each outcome writes one "value found" line; a found value adds "beyond it" and "uncertainty".
  switch (answer.outcome) {
    case TolerableOutcome::kFound: {
      // Both value and beyond must be set and must match an evaluation's value exactly, because
      // At's results are dereferenced.
      const RiskEvaluation* value = At(answer, *answer.value);
      const RiskEvaluation* beyond = At(answer, *answer.beyond);
      line("value found", value->text + ": risk " + RiskText(value->risk));
      line("beyond it", beyond->text + ": risk " + RiskText(beyond->risk) + ", above " + p);
      // uncertain_low decides between printing the interval and printing the line saying that no
      // interval holds p.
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
  // A risk that is not monotone adds a note, whatever the outcome.
  if (!answer.monotone)
    line("note", "the estimated risk is not monotone in the value: it may cross " + p +
                     " more than once, and the search found one crossing");

  // The parameter's own text heads the second column, and the rows are numbered from 1 in
  // evaluation order.
  std::vector<std::vector<std::string>> table = {
      {"evaluation", request.parameter, "events", "trials", "risk", "95% CI"}};
  for (std::size_t i = 0; i < answer.evaluations.size(); ++i) {
    const RiskEvaluation& e = answer.evaluations[i];
    table.push_back({std::to_string(i + 1), e.text, std::to_string(e.events),
                     std::to_string(e.trials), ReadableNumber(e.risk.estimate),
                     ReadableNumber(e.risk.ci95_low) + " - " + ReadableNumber(e.risk.ci95_high)});
  }
  // A blank line comes first, then the table indented two blanks with all columns aligned left.
  out += "\n" + TextTable(table, {.indent = "  "});
  return out;
}

}  // namespace lumaq
