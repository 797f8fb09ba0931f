// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/sweep_merge.h"

#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "study/json_field.h"
#include "study/summary_json.h"
#include "study/sweep_csv.h"
#include "study/sweep_plan.h"
#include "study/sweep_summary.h"

namespace lumaq {

namespace {

using Json = nlohmann::json;

// What makes two summaries parts of one sweep, besides their program's version and table.
constexpr const char* kSharedKeys[] = {kYearsKey, kTrialsKey, kPressesKey, kThresholdKey,
                                       kSeedsKey, kSetsKey,   kSweepKey};

// A summary nests five levels; far deeper nesting is no summary, and copying or comparing it
// would recurse as deep.
constexpr int kMaxNesting = 32;

// Whether the JSON text nests its arrays and objects more than `limit` deep, strings skipped.
bool NestsDeeperThan(const std::string& text, int limit) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// The table a summary ran: its digest where recorded, so that the same table at another path
// is the same and an edited one at the same path is not; the path in older summaries.
Json TableOf(const JsonField& summary) {
  if (summary.Has(kTableKey)) return summary[kTableKey][kTableDigestKey].Text();
  return summary[kFileKey].Text();
}

// The swept parameters' terms and values, checked: each a text and a list of texts, not empty;
// also the number of scenarios, which must stay countable.
struct SweepShape {
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> values;
  std::size_t count = 1;
};

SweepShape ShapeOf(const JsonField& sweep) {
  SweepShape shape;
  for (const JsonField& item : sweep.Items()) {
    SweptParameter parameter = ReadSweptParameter(item);
    shape.names.push_back(std::move(parameter.name));
    shape.values.push_back(std::move(parameter.values));
    const std::size_t size = shape.values.back().size();
    if (size == 0) throw EField{"sweep", "a parameter has no values"};
    if (shape.count > kMaxScenarios / size) throw EField{"sweep", "too many scenarios"};
    shape.count *= size;
  }
  if (shape.names.empty()) throw EField{"sweep", "no parameter"};
  return shape;
}

// The values of scenario `scenario` (from 1) of the sweep, the last parameter fastest.
std::vector<std::string> ValuesOf(const SweepShape& sweep, std::size_t scenario) {
  std::vector<std::string> values(sweep.values.size());
  std::size_t rest = scenario - 1;
  for (std::size_t p = sweep.values.size(); p-- > 0;) {
    const auto& list = sweep.values[p];
    values[p] = list[rest % list.size()];
    rest /= list.size();
  }
  return values;
}

std::string Describe(const SweepShape& sweep, const std::vector<std::string>& values) {
  std::string out;
  for (std::size_t p = 0; p < sweep.names.size(); ++p)
    out += (p ? ", " : "") + sweep.names[p] + "=" + values[p];
  return out;
}

}  // namespace

std::string MergeSweepSummaries(const std::vector<SummaryText>& summaries) {
  if (summaries.empty()) throw EMerge("no summaries to merge");
  // What the first summary holds that every other must repeat, and its name.
  struct Shared {
    std::string version;
    Json table;
    Json environment;  // null for runs without good and bad years, which have none
    Json fields;       // kSharedKeys
    std::string from;
  };
  std::optional<Shared> shared;
  SweepShape shape;
  // scenario -> its row, its entry as written (to tell a repeat from other results), its file
  struct Found {
    SweepRow row;
    std::string entry;
    std::string file;
  };
  std::map<std::size_t, Found> scenarios;
  for (const SummaryText& summary : summaries) {
    const std::string& name = summary.name;
    const EMerge not_a_sweep(name +
                             ": not the summary of a sweep (lumaq-batch --sweep ... --summary)");
    if (NestsDeeperThan(summary.text, kMaxNesting)) throw not_a_sweep;
    Json json = Json::parse(summary.text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object() || !json.contains(kSweepKey) ||
        !json.contains(kScenariosKey))
      throw not_a_sweep;
    try {
      const JsonField root(json, "");
      const Json environment = root.Has(kEnvironmentKey) ? root[kEnvironmentKey].json() : Json();
      if (!shared) {
        shape = ShapeOf(root[kSweepKey]);
        root[kSetsKey].Texts();
        Json fields = Json::object();
        for (const char* key : kSharedKeys) fields[key] = root[key].json();
        shared =
            Shared{root[kVersionKey].Text(), TableOf(root), environment, std::move(fields), name};
      }
      if (root[kVersionKey].Text() != shared->version)
        throw EMerge(name + ": made by lumaq-batch " + root[kVersionKey].Text() + ", " +
                     shared->from + " by lumaq-batch " + shared->version +
                     ": summaries of one program version only");
      if (TableOf(root) != shared->table)
        throw EMerge(name + ": from another sweep than " + shared->from + " (its table differs" +
                     (root.Has(kTableKey) ? ": another SHA-256)" : ")"));
      if (environment != shared->environment)
        throw EMerge(name + ": from another sweep than " + shared->from + " (its \"" +
                     kEnvironmentKey + "\" differs)");
      for (const char* key : kSharedKeys)
        if (root[key].json() != shared->fields[key])
          throw EMerge(name + ": from another sweep than " + shared->from + " (its \"" + key +
                       "\" differs)");
      for (const JsonField& entry : root[kScenariosKey].Items()) {
        ScenarioResult result = ReadScenarioHead(entry);
        if (result.scenario > shape.count || result.values != ValuesOf(shape, result.scenario))
          throw EMerge(name + ": scenario " + std::to_string(result.scenario) +
                       " does not belong to this sweep");
        ReadScenarioResults(entry, result);
        // The one route to a row, as an in-process sweep takes it.
        Found found{SweepRowOf(std::move(result.values), result.analysis, result.summary),
                    entry.json().dump(), name};
        const auto [at, added] = scenarios.try_emplace(result.scenario, found);
        if (!added && at->second.entry != found.entry)
          throw EMerge(name + ": scenario " + std::to_string(result.scenario) +
                       " has other results in " + at->second.file);
      }
    } catch (const EField& e) {
      throw EMerge(name + ": " + e.path + ": " + e.problem);
    }
  }
  std::vector<SweepRow> rows;
  for (std::size_t scenario = 1; scenario <= shape.count; ++scenario) {
    auto found = scenarios.find(scenario);
    if (found == scenarios.end())
      throw EMerge("scenario " + std::to_string(scenario) + " of " + std::to_string(shape.count) +
                   " (" + Describe(shape, ValuesOf(shape, scenario)) +
                   ") is in none of the summaries");
    rows.push_back(std::move(found->second.row));
  }
  return SweepCsv(shape.names, !shared->fields[kThresholdKey].is_null(), rows);
}

}  // namespace lumaq
