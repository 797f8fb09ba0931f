// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/sweep_summary.h"

#include <limits>

#include "study/analysis_report.h"
#include "study/json_field.h"
#include "study/json_text.h"
#include "study/summary_json.h"

namespace lumaq {

namespace {

// A scenario opens its line, two blanks in, its bulky keys on lines of their own.
constexpr JsonLayout kScenariosLayout{"[\n", ",\n", "\n  ]"};
// Scenario entries start two blanks in. Keys marked new_line go after a line break and three
// blanks.
constexpr JsonLayout kScenarioLayout{"  {", ", ", "}", ",\n   "};

// The same table both writes and reads a "sweep" entry, so both use one set of names in one order.
constexpr JsonKey<SweptParameter> kSweptParameterKeys[] = {
    {.name = "parameter",
     .write = [](const SweptParameter& p) { return JsonString(p.name); },
     .read = [](const JsonField& f, SweptParameter& p) { p.name = f.Text(); }},
    {.name = "values",
     .write = [](const SweptParameter& p) { return JsonStrings(p.values); },
     .read = [](const JsonField& f, SweptParameter& p) { p.values = f.Texts(); }},
};

// These are the head of a scenario. ReadScenarioHead reads these keys alone, before
// ReadScenarioResults fills in the rest.
constexpr JsonKey<ScenarioResult> kScenarioKeys[] = {
    {.name = "scenario",
     .write = [](const ScenarioResult& r) { return JsonWhole(std::int64_t(r.scenario)); },
     .read =
         [](const JsonField& f, ScenarioResult& r) {
           // The number read is held to 1 and up, which matches scenarios being numbered from 1.
           r.scenario =
               static_cast<std::size_t>(f.Whole(1, std::numeric_limits<std::int64_t>::max()));
         }},
    {.name = "values",
     .write = [](const ScenarioResult& r) { return JsonStrings(r.values); },
     .read = [](const JsonField& f, ScenarioResult& r) { r.values = f.Texts(); }},
};

// A scenario's own good and bad years, written when the sweep sweeps them.
struct ScenarioYears {
  // This is a reference into the summary, so a ScenarioYears lives only while ScenarioJson writes
  // it.
  const std::optional<Environment>& environment;
};

// These keys are only written: none of the Read functions here take "environment".
constexpr JsonKey<ScenarioYears> kScenarioYearsKeys[] = {
    {.name = kEnvironmentKey,
     .write =
         [](const ScenarioYears& y) {
           // A scenario without its own years writes null.
           return y.environment ? EnvironmentJson(*y.environment) : std::string("null");
         },
     .new_line = true},
};

// These are written and read after the head, and each starts its own line.
constexpr JsonKey<ScenarioResult> kScenarioResultKeys[] = {
    {.name = "analysis",
     .write = [](const ScenarioResult& r) { return AnalysisJson(r.analysis); },
     .read = [](const JsonField& f, ScenarioResult& r) { r.analysis = ReadAnalysis(f); },
     .new_line = true},
    // Every press is read and checked.
    {.name = "results",
     .write = [](const ScenarioResult& r) { return PressesJson(r.summary.presses); },
     .read =
         [](const JsonField& f, ScenarioResult& r) {
           // The presses are cleared first, so reading into a result that already holds presses
           // replaces them instead of adding to them.
           r.summary.presses.clear();
           for (const JsonField& press : f.Items())
             r.summary.presses.push_back(ReadPressSummary(press));
         },
     .new_line = true},
};

// The order is the head, then the scenario's environment when the years are swept, then analysis
// and results, so "environment" follows "values".
std::string ScenarioJson(const ScenarioResult& result, bool years_swept) {
  JsonMembers members;
  AddJsonMembers(members, result, kScenarioKeys);
  if (years_swept)
    AddJsonMembers(members, ScenarioYears{result.summary.environment}, kScenarioYearsKeys);
  AddJsonMembers(members, result, kScenarioResultKeys);
  return JoinJsonMembers(members, kScenarioLayout);
}

// The keys a sweep's summary adds to a run's.
struct SweepFields {
  std::vector<std::string> sets;
  std::vector<SweptParameter> sweep;
  // This is held by reference: the fields must not outlive the caller's results.
  const std::vector<ScenarioResult>& results;
  bool years_swept = false;
};

constexpr JsonKey<SweepFields> kSweepKeys[] = {
    {.name = kSetsKey, .write = [](const SweepFields& s) { return JsonStrings(s.sets); }},
    {.name = kSweepKey,
     .write =
         [](const SweepFields& s) {
           return WriteJsonList(
               s.sweep, [](const SweptParameter& p) { return WriteJson(p, kSweptParameterKeys); });
         }},
    {.name = kScenariosKey,
     .write =
         [](const SweepFields& s) {
           return WriteJsonList(
               s.results, [&s](const ScenarioResult& r) { return ScenarioJson(r, s.years_swept); },
               kScenariosLayout);
         }},
};

}  // namespace

std::string SweepSummaryJson(const std::vector<TableSetting>& sets, const SweepPlan& plan,
                             const std::vector<ScenarioResult>& results,
                             const std::optional<Provenance>& provenance,
                             const std::optional<Environment>& environment) {
  // sets and sweep are filled below, while results is bound here as a reference.
  SweepFields fields{.sets = {}, .sweep = {}, .results = results};
  // Any parameter whose kind is not kTable sweeps the years. front() needs each parameter to hold
  // a value.
  for (const auto& values : plan.parameters)
    fields.years_swept = fields.years_swept || values.front().cells.kind != SettingKind::kTable;
  // Version, file, years, trials and seeds are every scenario's.
  RunSummary shared = results.front().summary;
  // shared is a copy of the first scenario's summary. When the years are swept, its environment
  // becomes the command's, which may be none. Otherwise the first scenario's environment stays.
  if (fields.years_swept) shared.environment = environment;
  // Each setting is written as on the command line, for example "natural:0=25".
  for (const TableSetting& set : sets) fields.sets.push_back(set.cells.name + "=" + set.text);
  for (const auto& values : plan.parameters) {
    // There is one "sweep" entry per parameter: its name, then its values' texts in the order
    // given.
    SweptParameter& parameter = fields.sweep.emplace_back();
    parameter.name = values.front().cells.name;
    for (const TableSetting& value : values) parameter.values.push_back(value.text);
  }
  // The run's members come first, the sweep's keys after them, then the provenance when one is
  // given.
  JsonMembers members = RunMembers(shared);
  AddJsonMembers(members, fields, kSweepKeys);
  if (provenance) AddProvenanceMembers(members, *provenance, false);
  return JoinJsonMembers(members, kJsonFile);
}

SweptParameter ReadSweptParameter(const JsonField& parameter) {
  SweptParameter read;
  ReadJson(parameter, kSweptParameterKeys, read);
  return read;
}

// This reads only "scenario" and "values". Call ReadScenarioResults on the same entry and result
// to add the analysis and presses.
ScenarioResult ReadScenarioHead(const JsonField& scenario) {
  ScenarioResult read;
  ReadJson(scenario, kScenarioKeys, read);
  return read;
}

void ReadScenarioResults(const JsonField& scenario, ScenarioResult& result) {
  ReadJson(scenario, kScenarioResultKeys, result);
}

}  // namespace lumaq
