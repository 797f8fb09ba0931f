#include "study/sweep_merge.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "study/sweep_csv.h"

namespace lumaq {

namespace {

using Json = nlohmann::json;

// What makes two summaries parts of one sweep, besides their program's version and table.
constexpr const char* kSharedKeys[] = {"years", "trials", "presses", "threshold",
                                       "seeds", "sets",   "sweep"};

// The table a summary ran: its digest where recorded, so that the same table at another path
// is the same and an edited one at the same path is not; the path in older summaries.
Json TableOf(const Json& summary) {
  if (summary.contains("table")) return summary.at("table").at("sha256");
  return summary.at("file");
}

std::optional<double> OptionalReal(const Json& value) {
  if (value.is_null()) return std::nullopt;
  return value.get<double>();
}

std::optional<Probability> OptionalProbability(const Json& value) {
  if (value.is_null()) return std::nullopt;
  return Probability{value.at("estimate").get<double>(), value.at("ci95_low").get<double>(),
                     value.at("ci95_high").get<double>()};
}

SweepRow RowOf(const Json& scenario) {
  SweepRow row;
  row.values = scenario.at("values").get<std::vector<std::string>>();
  const Json& analysis = scenario.at("analysis");
  row.lambda = analysis.at("lambda").get<double>();
  row.stopping_added_mortality = OptionalReal(analysis.at("stopping_added_mortality"));
  const Json& results = scenario.at("results");
  if (results.empty()) return row;
  const Json& last = results.back();
  row.extinctions = last.at("extinctions").get<std::int64_t>();
  row.extinction_probability = OptionalProbability(last.at("extinction_probability"));
  row.growth_mean = OptionalReal(last.at("growth").at("mean"));
  row.growth_variance = OptionalReal(last.at("growth").at("variance"));
  if (!last.at("final_total").is_null())
    row.final_total_median = last.at("final_total").at("median").get<double>();
  if (last.contains("quasi_extinction")) {
    const auto probability = OptionalProbability(last.at("quasi_extinction").at("probability"));
    if (probability) row.quasi_extinction = probability;
  }
  // Summaries written before the stochastic growth rate leave its field empty.
  if (last.contains("stochastic_r") && !last.at("stochastic_r").is_null())
    row.stochastic_r = last.at("stochastic_r").at("mean").get<double>();
  return row;
}

// The values of scenario `scenario` (from 1) of the sweep, the last parameter fastest.
std::vector<std::string> ValuesOf(const Json& sweep, std::size_t scenario) {
  std::vector<std::string> values(sweep.size());
  std::size_t rest = scenario - 1;
  for (std::size_t p = sweep.size(); p-- > 0;) {
    const Json& list = sweep[p].at("values");
    values[p] = list[rest % list.size()].get<std::string>();
    rest /= list.size();
  }
  return values;
}

std::string Describe(const Json& sweep, const std::vector<std::string>& values) {
  std::string out;
  for (std::size_t p = 0; p < sweep.size(); ++p)
    out += (p ? ", " : "") + sweep[p].at("parameter").get<std::string>() + "=" + values[p];
  return out;
}

}  // namespace

std::string MergeSweepSummaries(const std::vector<SummaryText>& summaries) {
  if (summaries.empty()) throw EMerge("no summaries to merge");
  std::optional<Json> shared;
  Json shared_environment;
  bool first = true;
  std::string shared_from;
  std::size_t count = 0;
  std::map<std::size_t, std::pair<Json, std::string>> scenarios;  // scenario -> entry, file
  for (const SummaryText& summary : summaries) {
    const std::string& name = summary.name;
    Json json = Json::parse(summary.text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object() || !json.contains("sweep") ||
        !json.contains("scenarios") || !json["sweep"].is_array() || json["sweep"].empty() ||
        !json["scenarios"].is_array())
      throw EMerge(name + ": not the summary of a sweep (lumaq-batch --sweep ... --summary)");
    try {
      if (!shared) {
        shared = Json::object();
        for (const char* key : kSharedKeys) (*shared)[key] = json.at(key);
        (*shared)["version"] = json.at("version");
        (*shared)["table"] = TableOf(json);
        shared_from = name;
        count = 1;
        for (const Json& parameter : json["sweep"]) count *= parameter.at("values").size();
        if (count == 0) throw EMerge(name + ": a sweep parameter has no values");
      }
      if (json.at("version") != (*shared)["version"])
        throw EMerge(name + ": made by lumaq-batch " + json.at("version").get<std::string>() +
                     ", " + shared_from + " by lumaq-batch " +
                     (*shared)["version"].get<std::string>() +
                     ": summaries of one program version only");
      if (TableOf(json) != (*shared)["table"])
        throw EMerge(name + ": from another sweep than " + shared_from + " (its table differs" +
                     (json.contains("table") ? ": another SHA-256)" : ")"));
      // Summaries of runs without good and bad years have no "environment".
      const Json environment = json.contains("environment") ? json["environment"] : Json();
      if (first) shared_environment = environment, first = false;
      if (environment != shared_environment)
        throw EMerge(name + ": from another sweep than " + shared_from +
                     " (its \"environment\" differs)");
      for (const char* key : kSharedKeys)
        if (json.at(key) != (*shared)[key])
          throw EMerge(name + ": from another sweep than " + shared_from + " (its \"" + key +
                       "\" differs)");
      for (const Json& entry : json["scenarios"]) {
        const std::size_t scenario = entry.at("scenario").get<std::size_t>();
        if (scenario < 1 || scenario > count ||
            entry.at("values").get<std::vector<std::string>>() != ValuesOf(json["sweep"], scenario))
          throw EMerge(name + ": scenario " + std::to_string(scenario) +
                       " does not belong to this sweep");
        RowOf(entry);  // every field the CSV needs is there
        const auto [at, added] = scenarios.try_emplace(scenario, entry, name);
        if (!added && at->second.first != entry)
          throw EMerge(name + ": scenario " + std::to_string(scenario) + " has other results in " +
                       at->second.second);
      }
    } catch (const Json::exception&) {
      throw EMerge(name + ": not the summary of a sweep (a field is missing or of a wrong kind)");
    }
  }
  std::vector<SweepRow> rows;
  for (std::size_t scenario = 1; scenario <= count; ++scenario) {
    const auto found = scenarios.find(scenario);
    if (found == scenarios.end())
      throw EMerge("scenario " + std::to_string(scenario) + " of " + std::to_string(count) + " (" +
                   Describe((*shared)["sweep"], ValuesOf((*shared)["sweep"], scenario)) +
                   ") is in none of the summaries");
    rows.push_back(RowOf(found->second.first));
  }
  std::vector<std::string> names;
  for (const Json& parameter : (*shared)["sweep"])
    names.push_back(parameter.at("parameter").get<std::string>());
  return SweepCsv(names, !(*shared)["threshold"].is_null(), rows);
}

}  // namespace lumaq
