// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/sweep_summary.h"

#include "study/analysis_report.h"
#include "study/json_text.h"
#include "study/summary_json.h"

namespace lumaq {

namespace {

std::string StringList(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? ", " : "") + JsonString(texts[i]);
  return out + "]";
}

}  // namespace

std::string SweepSummaryJson(const std::vector<TableSetting>& sets, const SweepPlan& plan,
                             const std::vector<ScenarioResult>& results,
                             const std::optional<Provenance>& provenance,
                             const std::optional<Environment>& environment) {
  bool years_swept = false;
  for (const auto& values : plan.parameters)
    years_swept = years_swept || values.front().cells.kind != SettingKind::kTable;
  // Version, file, years, trials and seeds are every scenario's.
  RunSummary shared = results.front().summary;
  if (years_swept) shared.environment = environment;
  std::string out = "{\n" + RunFieldsJson(shared);
  std::vector<std::string> set_texts;
  for (const TableSetting& set : sets) set_texts.push_back(set.cells.name + "=" + set.text);
  out += "  \"sets\": " + StringList(set_texts) + ",\n";
  out += "  \"sweep\": [";
  for (std::size_t p = 0; p < plan.parameters.size(); ++p) {
    std::vector<std::string> values;
    for (const TableSetting& value : plan.parameters[p]) values.push_back(value.text);
    out += (p ? ", " : "") + std::string("{\"parameter\": ") +
           JsonString(plan.parameters[p].front().cells.name) +
           ", \"values\": " + StringList(values) + "}";
  }
  out += "],\n  \"scenarios\": [";
  for (std::size_t i = 0; i < results.size(); ++i) {
    const ScenarioResult& r = results[i];
    out += (i ? ",\n" : "\n") + std::string("  {\"scenario\": ") + std::to_string(r.scenario) +
           ", \"values\": " + StringList(r.values) +
           (years_swept ? ",\n   \"environment\": " + (r.summary.environment
                                                           ? EnvironmentJson(*r.summary.environment)
                                                           : std::string("null"))
                        : std::string()) +
           ",\n   \"analysis\": " + AnalysisJson(r.analysis) +
           ",\n   \"results\": " + PressesJson(r.summary.presses) + "}";
  }
  out += "\n  ]";
  if (provenance) return out + ",\n" + ProvenanceJson(*provenance, false) + "}\n";
  return out + "\n}\n";
}

}  // namespace lumaq
