// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The answer of a --tolerable search, as the summary JSON and as text.
//
// {
//   "version", "file", "years" (the years of every evaluation), "trials", "presses": 1,
//   "threshold", "seeds": [S]  (as every summary opens),
//   "sets": ["natural:0=25"],  the --set settings every evaluation starts from,
//   "tolerable": {"parameter": "added:0-14", "risk": "extinction" or "quasi_extinction",
//     "max_risk": 5 (percent), "within": 50, "between": [0, 100], "tolerance": 0.1,
//     "outcome": "found", "below_throughout" or "above_throughout",
//     "rising": true (false: the risk falls as the value grows; null unless found),
//     "value": the value nearest the crossing whose risk is at most P, "beyond": the evaluated
//     value past it whose risk exceeds P (both null unless found),
//     "uncertainty": {"low", "high"}: the least and greatest evaluated values whose 95 %
//     interval holds P (null when none does),
//     "monotone": true,
//     "evaluations": [{"value", "text", "events", "trials",
//                      "risk": {"estimate", "ci95_low", "ci95_high"}}, ...] in search order}
// }
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "study/run_summary.h"
#include "study/table_setting.h"
#include "study/tolerable_search.h"

namespace lumaq {

// What was asked.
struct TolerableRequest {
  std::string parameter;                  // "added:0-14", as written
  std::optional<std::int64_t> threshold;  // the risk of falling below it, else of extinction
  double max_risk_percent = 0;
  std::int32_t within = 0;
  double low = 0, high = 100, tolerance = 0.1;
};

// The "tolerable" object.
std::string TolerableJson(const TolerableRequest& request, const TolerableAnswer& answer);

// The whole summary, ended by a line end; `shared` gives the fields every summary opens with
// (those of one evaluation's run).
std::string TolerableSummaryJson(const RunSummary& shared, const std::vector<TableSetting>& sets,
                                 const TolerableRequest& request, const TolerableAnswer& answer);

// What lumaq-batch prints: the question, the answer, the uncertainty, whether the risk was
// monotone, and a table of the evaluations in search order.
std::string TolerableText(const TolerableRequest& request, const TolerableAnswer& answer);

// "extinction within 50 years" or "falling below 20 females within 50 years".
std::string TolerableRiskName(const TolerableRequest& request);

}  // namespace lumaq
