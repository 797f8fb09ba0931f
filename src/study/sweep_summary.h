// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The summary of a sweep as JSON: what the scenarios share, then one entry per scenario with
// its values, the analysis of its table and the results of its presses (as in summary_json.h).
//
// {
//   "version": "0.1", "file": "/abs/table.lmq", "years": 50, "trials": 1000, "presses": 1,
//   "threshold": null, "seeds": [42],
//   "sets": ["natural:0=25"],   the --set settings every scenario starts from, as written
//   "sweep": [{"parameter": "added:0-14", "values": ["0", "2.5"]}, ...],
//   "scenarios": [{"scenario": 1, "values": ["0"], "analysis": {...}, "results": [...]}, ...],
//   with a provenance its lines as in summary_json.h but "sets" (the table is the one every
//   scenario starts from, before its swept values)
// }
//
// A sweep of the good and bad years ("vary:births:3-13", "catastrophe", ...) gives each
// scenario's entry its own "environment" (as in summary_json.h) after its "values"; the
// "environment" with the shared fields is then the command's, which every scenario adds to.
//
// A run of some scenarios only (--scenario) lists just those: merging such summaries gives the
// whole sweep (sweep_merge.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "study/leslie_analysis.h"
#include "study/run_summary.h"
#include "study/sweep_plan.h"
#include "study/table_setting.h"

namespace lumaq {

// The keys that the merge reads by name (sweep_merge.h).
inline constexpr char kSweepKey[] = "sweep";
inline constexpr char kScenariosKey[] = "scenarios";

// One of "sweep"'s parameters: its name as written and its values' texts.
struct SweptParameter {
  std::string name;
  std::vector<std::string> values;
};

// One scenario as it came out.
struct ScenarioResult {
  std::size_t scenario = 0;         // from 1
  std::vector<std::string> values;  // the swept parameters' texts
  LeslieAnalysis analysis;
  RunSummary summary;  // its version, file, years, trials, threshold and seeds are the sweep's
};

// The summary JSON, ended by a line end. `results` must not be empty; the shared fields are
// taken from the first.
// `environment` is the command's good and bad years, when any: with the shared fields when the
// sweep sweeps them (otherwise the first scenario's stands there, every scenario's alike).
std::string SweepSummaryJson(const std::vector<TableSetting>& sets, const SweepPlan& plan,
                             const std::vector<ScenarioResult>& results,
                             const std::optional<Provenance>& provenance = std::nullopt,
                             const std::optional<Environment>& environment = std::nullopt);

class JsonField;  // json_field.h

// Reading a summary back, checked (json_field.h): a parameter of "sweep"; a scenario's
// "scenario" and "values"; then its "analysis" and "results" (each with the figures a sweep's
// table takes, see ReadAnalysis and ReadPressSummary).
SweptParameter ReadSweptParameter(const JsonField& parameter);
ScenarioResult ReadScenarioHead(const JsonField& scenario);
void ReadScenarioResults(const JsonField& scenario, ScenarioResult& result);

}  // namespace lumaq
