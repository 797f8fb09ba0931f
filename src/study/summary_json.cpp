// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/summary_json.h"

#include "params/param_commands.h"
#include "study/analysis_report.h"
#include "study/environment_years.h"
#include "study/json_text.h"
#include "study/plain_number.h"
#include "study/red_list.h"
#include "study/risk_statistics.h"
#include "study/sha256.h"

namespace lumaq {

namespace {

template <typename Integer>
std::string Number(const std::optional<Integer>& value) {
  return value ? std::to_string(*value) : "null";
}

std::string JsonStrings(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? ", " : "") + JsonString(texts[i]);
  return out + "]";
}

std::string Real(const std::optional<double>& value) {
  return value ? PlainNumber(*value) : "null";
}

std::string ProbabilityJson(const std::optional<Probability>& p) {
  if (!p) return "null";
  return "{\"estimate\": " + PlainNumber(p->estimate) +
         ", \"ci95_low\": " + PlainNumber(p->ci95_low) +
         ", \"ci95_high\": " + PlainNumber(p->ci95_high) + "}";
}

// One year a line, indented by `indent`.
std::string CurveJson(const std::vector<YearProbability>& curve, const std::string& indent) {
  if (curve.empty()) return "[]";
  std::string out = "[";
  for (std::size_t i = 0; i < curve.size(); ++i) {
    const Probability& p = curve[i].probability;
    out += (i == 0 ? "\n" : ",\n") + indent + "  {\"year\": " + std::to_string(curve[i].year) +
           ", \"estimate\": " + PlainNumber(p.estimate) +
           ", \"ci95_low\": " + PlainNumber(p.ci95_low) +
           ", \"ci95_high\": " + PlainNumber(p.ci95_high) + "}";
  }
  return out + "\n" + indent + "]";
}

std::string MeanSdJson(const MeanSd& m) {
  return "{\"trials\": " + std::to_string(m.trials) + ", \"mean\": " + Real(m.mean) +
         ", \"sd\": " + Real(m.sd) + "}";
}

std::string TotalsJson(const TotalsAt& t) {
  return "\"all\": " + MeanSdJson(t.all) + ", \"surviving\": " + MeanSdJson(t.surviving);
}

// The peers' figures, each line after ",\n".
std::string PeersJson(const PressSummary& s, const std::string& in) {
  std::string out = ",\n" + in + "\"extinction_se\": " + Real(s.extinction_se);
  out += ",\n" + in + "\"median_time_to_extinction\": " + Number(s.median_time_to_extinction);
  out += ",\n" + in + "\"total_at_end\": ";
  out += s.total_at_end ? "{" + TotalsJson(*s.total_at_end) + "}" : "null";
  out += ",\n" + in + "\"expected_minimum\": ";
  if (const auto& m = s.expected_minimum)
    out += "{\"mean\": " + PlainNumber(m->mean) + ", \"sd\": " + Real(m->sd) +
           ", \"ci95_low\": " + Real(m->ci95_low) + ", \"ci95_high\": " + Real(m->ci95_high) + "}";
  else
    out += "null";
  out += ",\n" + in + "\"total_by_year\": [";
  for (std::size_t i = 0; i < s.total_by_year.size(); ++i)
    out += (i ? ",\n" : "\n") + in + "  {\"year\": " + std::to_string(s.total_by_year[i].year) +
           ", " + TotalsJson(s.total_by_year[i]) + "}";
  out += s.total_by_year.empty() ? "]" : "\n" + in + "]";
  if (s.quasi_extinction) {
    out += ",\n" + in + "\"risk_curve\": [";
    for (std::size_t i = 0; i < s.risk_curve.size(); ++i)
      out += (i ? ",\n" : "\n") + in +
             "  {\"threshold\": " + std::to_string(s.risk_curve[i].threshold) +
             ", \"interval\": " + ProbabilityJson(s.risk_curve[i].interval) +
             ", \"terminal\": " + ProbabilityJson(s.risk_curve[i].terminal) + "}";
    out += s.risk_curve.empty() ? "]" : "\n" + in + "]";
  }
  if (const auto& d = s.decline)
    out += ",\n" + in + "\"decline\": {\"percent\": " + PlainNumber(d->percent) +
           ", \"trials\": " + std::to_string(d->trials) +
           ", \"probability\": " + ProbabilityJson(d->probability) + "}";
  return out;
}

std::string PressJson(const PressSummary& s) {
  const std::string in = "      ";
  std::string out = "    {\n";
  out += in + "\"press\": " + std::to_string(s.press) + ",\n";
  out += in + "\"seed\": " + std::to_string(s.seed) + ",\n";
  out += in + "\"trials\": " + std::to_string(s.trials) + ",\n";
  out += in + "\"years\": " + std::to_string(s.years) + ",\n";
  out += in + "\"extinctions\": " + std::to_string(s.extinctions) + ",\n";
  out += in + "\"passed_cap\": " + std::to_string(s.passed_cap) + ",\n";
  out += in + "\"extinction_probability\": " + ProbabilityJson(s.extinction_probability) + ",\n";
  out += in + "\"extinct_by_year\": " + CurveJson(s.extinct_by_year, in) + ",\n";
  out += in + "\"years_to_extinction\": ";
  if (const auto& y = s.years_to_extinction)
    out += "{\"mean\": " + PlainNumber(y->mean) + ", \"min\": " + std::to_string(y->min) +
           ", \"median\": " + PlainNumber(y->median) + ", \"max\": " + std::to_string(y->max) + "}";
  else
    out += "null";
  out += ",\n" + in + "\"final_total\": ";
  if (const auto& f = s.final_total)
    out += "{\"mean\": " + PlainNumber(f->mean) + ", \"p5\": " + PlainNumber(f->p5) +
           ", \"p25\": " + PlainNumber(f->p25) + ", \"median\": " + PlainNumber(f->median) +
           ", \"p75\": " + PlainNumber(f->p75) + ", \"p95\": " + PlainNumber(f->p95) + "}";
  else
    out += "null";
  out += ",\n" + in + "\"growth\": {\"mean\": " + Real(s.growth_mean) +
         ", \"variance\": " + Real(s.growth_variance) + "}";
  if (const auto& q = s.quasi_extinction) {
    out += ",\n" + in + "\"quasi_extinction\": {\n";
    out += in + "  \"threshold\": " + std::to_string(q->threshold) + ",\n";
    out += in + "  \"trials_below\": " + std::to_string(q->trials_below) + ",\n";
    out += in + "  \"probability\": " + ProbabilityJson(q->probability) + ",\n";
    out += in + "  \"by_year\": " + CurveJson(q->by_year, in + "  ") + "\n" + in + "}";
  }
  out += ",\n" + in + "\"stochastic_r\": ";
  if (const auto& r = s.stochastic_r)
    out += "{\"mean\": " + PlainNumber(r->mean) + ", \"sd\": " + Real(r->sd) +
           ", \"se\": " + Real(r->se) + ", \"years\": " + std::to_string(r->years) + "}";
  else
    out += "null";
  return out + PeersJson(s, in) + "\n    }";
}

}  // namespace

RunSummary SummarizeRun(const RunRecorder& recorder, const std::string& version,
                        const std::string& file) {
  return SummarizePresses(recorder.Presses(), recorder.Threshold(), version, file,
                          recorder.RiskThresholds());
}

RunSummary SummarizePresses(const std::vector<PressRecord>& presses,
                            std::optional<std::int64_t> threshold, const std::string& version,
                            const std::string& file,
                            const std::vector<std::int64_t>& risk_thresholds) {
  RunSummary summary;
  summary.version = version;
  summary.file = file;
  summary.threshold = threshold;
  if (!presses.empty()) {
    summary.years = presses.front().years;
    summary.trials = presses.front().trials;
  }
  for (std::size_t k = 0; k < presses.size(); ++k) {
    summary.seeds.push_back(presses[k].seed);
    summary.presses.push_back(
        SummarizePress(presses[k], static_cast<std::int32_t>(k + 1), threshold, risk_thresholds));
  }
  return summary;
}

std::string SummaryJson(const RunSummary& summary) {
  std::string out = "{\n" + RunFieldsJson(summary);
  if (summary.analysis) out += "  \"analysis\": " + AnalysisJson(*summary.analysis) + ",\n";
  if (summary.stochastic_growth)
    out += "  \"stochastic_growth\": " + EnvironmentGrowthJson(*summary.stochastic_growth) + ",\n";
  if (summary.red_list) out += "  \"red_list\": " + RedListJson(*summary.red_list) + ",\n";
  out += "  \"results\": " + PressesJson(summary.presses);
  if (summary.provenance) return out + ",\n" + ProvenanceJson(*summary.provenance, true) + "}\n";
  return out + "\n}\n";
}

std::string TableDigest(const TableTexts& table) { return Sha256Hex(ParameterFileText(table)); }

std::string ProvenanceJson(const Provenance& provenance, bool with_sets) {
  std::string out = "  \"schema_version\": " + std::to_string(kSummarySchemaVersion) + ",\n";
  out += "  \"seed_from\": \"" + std::string(provenance.seed_drawn ? "drawn" : "--seed") + "\",\n";
  out += "  \"table\": {\"sha256\": \"" + TableDigest(provenance.table) + "\", \"texts\": [";
  for (std::size_t row = 0; row < provenance.table.size(); ++row) {
    out += std::string(row ? "," : "") + "\n    [";
    for (std::size_t c = 0; c < provenance.table[row].size(); ++c)
      out += (c ? ", " : "") + JsonString(provenance.table[row][c]);
    out += "]";
  }
  out += "\n  ]},\n";
  if (with_sets) out += "  \"sets\": " + JsonStrings(provenance.sets) + ",\n";
  return out + "  \"command_line\": " + JsonStrings(provenance.command_line) + "\n";
}

std::string RunFieldsJson(const RunSummary& summary) {
  std::string out = "  \"version\": " + JsonString(summary.version) + ",\n";
  out += "  \"file\": " + JsonString(summary.file) + ",\n";
  out += "  \"years\": " + Number(summary.years) + ",\n";
  out += "  \"trials\": " + Number(summary.trials) + ",\n";
  out += "  \"presses\": " + std::to_string(summary.presses.size()) + ",\n";
  out += "  \"threshold\": " + Number(summary.threshold) + ",\n";
  out += "  \"seeds\": [";
  for (std::size_t k = 0; k < summary.seeds.size(); ++k)
    out += (k == 0 ? "" : ", ") + std::to_string(summary.seeds[k]);
  out += "],\n";
  if (summary.environment)
    out += "  \"environment\": " + EnvironmentJson(*summary.environment) + ",\n";
  return out;
}

std::string EnvironmentJson(const Environment& e) {
  const auto real = [](long double value) { return PlainNumber(static_cast<double>(value)); };
  std::string out = "{\"vary\": [";
  for (std::size_t i = 0; i < e.vary.size(); ++i)
    out += (i ? ", " : "") + std::string("{\"cells\": ") + JsonString(e.vary[i].cells.name) +
           ", \"sd\": " + real(e.vary[i].sd) + "}";
  out += "], \"correlation\": " + real(e.correlation) + ", \"catastrophes\": [";
  for (std::size_t i = 0; i < e.catastrophes.size(); ++i)
    out += (i ? ", " : "") + std::string("{\"probability\": ") +
           real(e.catastrophes[i].probability * 100) +
           ", \"survival\": " + real(e.catastrophes[i].survival) +
           ", \"births\": " + real(e.catastrophes[i].births) + "}";
  out += "], \"ceiling\": " + Number(e.ceiling);
  return out + ", \"seed_rule\": " + JsonString(kEnvironmentSeedRule) + "}";
}

std::string PressesJson(const std::vector<PressSummary>& presses) {
  std::string out = "[";
  for (std::size_t k = 0; k < presses.size(); ++k)
    out += (k == 0 ? "\n" : ",\n") + PressJson(presses[k]);
  return out + (presses.empty() ? "]" : "\n  ]");
}

}  // namespace lumaq
