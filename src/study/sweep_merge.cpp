// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/sweep_merge.h"

#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "study/plain_number.h"
#include "study/sweep_csv.h"
#include "study/sweep_plan.h"

namespace lumaq {

namespace {

using Json = nlohmann::json;

// What makes two summaries parts of one sweep, besides their program's version and table.
constexpr const char* kSharedKeys[] = {"years", "trials", "presses", "threshold",
                                       "seeds", "sets",   "sweep"};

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

// A field that is not as a summary writes it; the merge names the file with it.
struct EField {
  std::string path;  // "scenarios[0].results[0].extinctions"
  std::string problem;
};

// A value of the summary with where it sits, read only through checks.
class Field {
 public:
  Field(const Json& json, std::string path) : json_(json), path_(std::move(path)) {}

  Field operator[](const char* key) const {
    if (!json_.is_object()) Refuse("not an object");
    const auto found = json_.find(key);
    const std::string path = path_.empty() ? key : path_ + "." + key;
    if (found == json_.end()) throw EField{path, "missing"};
    return Field(*found, path);
  }
  bool Has(const char* key) const { return json_.is_object() && json_.contains(key); }
  // The items of a list.
  std::vector<Field> Items() const {
    if (!json_.is_array()) Refuse("not a list");
    std::vector<Field> items;
    for (std::size_t i = 0; i < json_.size(); ++i)
      items.emplace_back(json_[i], path_ + "[" + std::to_string(i) + "]");
    return items;
  }
  bool IsNull() const { return json_.is_null(); }
  std::int64_t Whole(std::int64_t min, std::int64_t max) const {
    if (!json_.is_number_integer()) Refuse("not a whole number");
    // Unsigned values past the signed range read as out of range, never wrapped.
    if (json_.is_number_unsigned() && json_.get<std::uint64_t>() > std::uint64_t(max))
      RefuseRange(min, max);
    const std::int64_t value = json_.get<std::int64_t>();
    if (value < min || value > max) RefuseRange(min, max);
    return value;
  }
  double Real(double min, double max) const {
    if (!json_.is_number()) Refuse("not a number");
    const double value = json_.get<double>();
    if (!(value >= min && value <= max))
      Refuse("out of range (" + PlainNumber(min) + " to " + PlainNumber(max) + ")");
    return value;
  }
  std::optional<double> OptionalReal(double min, double max) const {
    if (IsNull()) return std::nullopt;
    return Real(min, max);
  }
  std::string Text() const {
    if (!json_.is_string()) Refuse("not a text");
    return json_.get<std::string>();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Field& item : Items()) texts.push_back(item.Text());
    return texts;
  }
  const Json& json() const { return json_; }

 private:
  [[noreturn]] void Refuse(const std::string& problem) const { throw EField{path_, problem}; }
  [[noreturn]] void RefuseRange(std::int64_t min, std::int64_t max) const {
    Refuse("out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
  }

  const Json& json_;
  std::string path_;
};

// The table a summary ran: its digest where recorded, so that the same table at another path
// is the same and an edited one at the same path is not; the path in older summaries.
Json TableOf(const Field& summary) {
  if (summary.Has("table")) return summary["table"]["sha256"].Text();
  return summary["file"].Text();
}

constexpr double kHuge = std::numeric_limits<double>::max();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

std::optional<Probability> OptionalProbability(const Field& value) {
  if (value.IsNull()) return std::nullopt;
  return Probability{value["estimate"].Real(0, 1), value["ci95_low"].Real(0, 1),
                     value["ci95_high"].Real(0, 1)};
}

SweepRow RowOf(const Field& scenario) {
  SweepRow row;
  row.values = scenario["values"].Texts();
  const Field analysis = scenario["analysis"];
  row.lambda = analysis["lambda"].Real(0, kHuge);
  row.stopping_added_mortality = analysis["stopping_added_mortality"].OptionalReal(-kHuge, kHuge);
  // Every press is checked; the row holds the last.
  for (const Field& press : scenario["results"].Items()) {
    row.extinctions = press["extinctions"].Whole(0, kInt32Max);
    row.extinction_probability = OptionalProbability(press["extinction_probability"]);
    row.growth_mean = press["growth"]["mean"].OptionalReal(-kHuge, kHuge);
    row.growth_variance = press["growth"]["variance"].OptionalReal(0, kHuge);
    row.final_total_median = std::nullopt;
    if (!press["final_total"].IsNull())
      row.final_total_median = press["final_total"]["median"].Real(0, kHuge);
    // Summaries written before the stochastic growth rate leave its field empty.
    row.stochastic_r = std::nullopt;
    if (press.Has("stochastic_r") && !press["stochastic_r"].IsNull())
      row.stochastic_r = press["stochastic_r"]["mean"].Real(-kHuge, kHuge);
    row.quasi_extinction = std::nullopt;
    if (press.Has("quasi_extinction"))
      row.quasi_extinction = OptionalProbability(press["quasi_extinction"]["probability"]);
  }
  return row;
}

// The swept parameters' terms and values, checked: each a text and a list of texts, not empty;
// also the number of scenarios, which must stay countable.
struct SweepShape {
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> values;
  std::size_t count = 1;
};

SweepShape ShapeOf(const Field& sweep) {
  SweepShape shape;
  for (const Field& parameter : sweep.Items()) {
    shape.names.push_back(parameter["parameter"].Text());
    shape.values.push_back(parameter["values"].Texts());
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
  std::optional<Json> shared;
  Json shared_environment;
  bool first = true;
  std::string shared_from;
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
    if (json.is_discarded() || !json.is_object() || !json.contains("sweep") ||
        !json.contains("scenarios"))
      throw not_a_sweep;
    try {
      const Field root(json, "");
      if (!shared) {
        shape = ShapeOf(root["sweep"]);
        root["sets"].Texts();
        shared = Json::object();
        for (const char* key : kSharedKeys) (*shared)[key] = root[key].json();
        (*shared)["version"] = root["version"].Text();
        (*shared)["table"] = TableOf(root);
        shared_from = name;
      }
      if (root["version"].Text() != (*shared)["version"])
        throw EMerge(name + ": made by lumaq-batch " + root["version"].Text() + ", " +
                     shared_from + " by lumaq-batch " + (*shared)["version"].get<std::string>() +
                     ": summaries of one program version only");
      if (TableOf(root) != (*shared)["table"])
        throw EMerge(name + ": from another sweep than " + shared_from + " (its table differs" +
                     (root.Has("table") ? ": another SHA-256)" : ")"));
      // Summaries of runs without good and bad years have no "environment".
      const Json environment = json.contains("environment") ? json["environment"] : Json();
      if (first) shared_environment = environment, first = false;
      if (environment != shared_environment)
        throw EMerge(name + ": from another sweep than " + shared_from +
                     " (its \"environment\" differs)");
      for (const char* key : kSharedKeys)
        if (root[key].json() != (*shared)[key])
          throw EMerge(name + ": from another sweep than " + shared_from + " (its \"" + key +
                       "\" differs)");
      for (const Field& entry : root["scenarios"].Items()) {
        const auto scenario = static_cast<std::size_t>(
            entry["scenario"].Whole(1, std::numeric_limits<std::int64_t>::max()));
        if (scenario > shape.count || entry["values"].Texts() != ValuesOf(shape, scenario))
          throw EMerge(name + ": scenario " + std::to_string(scenario) +
                       " does not belong to this sweep");
        Found found{RowOf(entry), entry.json().dump(), name};
        const auto [at, added] = scenarios.try_emplace(scenario, found);
        if (!added && at->second.entry != found.entry)
          throw EMerge(name + ": scenario " + std::to_string(scenario) + " has other results in " +
                       at->second.file);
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
  return SweepCsv(shape.names, !(*shared)["threshold"].is_null(), rows);
}

}  // namespace lumaq
