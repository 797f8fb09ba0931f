// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/summary_json.h"

#include <limits>

#include "params/param_commands.h"
#include "study/analysis_report.h"
#include "study/environment_years.h"
#include "study/json_field.h"
#include "study/json_text.h"
#include "study/red_list.h"
#include "study/risk_statistics.h"
#include "study/sha256.h"

namespace lumaq {

namespace {

// The open end of the ranges the readers accept for reals that have no natural bound.
constexpr double kHuge = std::numeric_limits<double>::max();
// Extinctions are stored as 64-bit counts but read back within the 32-bit range, the range of a
// press's trials.
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// A press's keys stand one a line, six blanks in; its lists of years one item a line below.
constexpr JsonLayout kPressLayout{"    {\n      ", ",\n      ", "\n    }"};
// A press's lists of years: items eight blanks in, the closing bracket at six, under the press's
// own keys.
constexpr JsonLayout kPressLines{"[\n        ", ",\n        ", "\n      ]"};
constexpr JsonLayout kQuasiLayout{"{\n        ", ",\n        ", "\n      }"};
// Two blanks deeper than kPressLines, because by_year sits inside the quasi_extinction object
// inside a press.
constexpr JsonLayout kQuasiLines{"[\n          ", ",\n          ", "\n        ]"};
// Presses one a line; each press's own layout supplies its four leading blanks, and the list
// closes two blanks in.
constexpr JsonLayout kPressesLayout{"[\n", ",\n", "\n  ]"};
constexpr JsonLayout kTableTextsLayout{"[\n    ", ",\n    ", "\n  ]"};

// Each key pairs a writer with a reader; every reader takes only values in 0 .. 1.
// ProbabilityJson, ReadProbability and YearProbabilityJson all go through this one table.
constexpr JsonKey<Probability> kProbabilityKeys[] = {
    {.name = "estimate",
     .write = [](const Probability& p) { return PlainNumber(p.estimate); },
     .read = [](const JsonField& f, Probability& p) { p.estimate = f.Real(0, 1); }},
    {.name = "ci95_low",
     .write = [](const Probability& p) { return PlainNumber(p.ci95_low); },
     .read = [](const JsonField& f, Probability& p) { p.ci95_low = f.Real(0, 1); }},
    {.name = "ci95_high",
     .write = [](const Probability& p) { return PlainNumber(p.ci95_high); },
     .read = [](const JsonField& f, Probability& p) { p.ci95_high = f.Real(0, 1); }},
};

// An absent probability (a press without trials) is written as null, which ReadOptionalProbability
// turns back into an absent one.
std::string OptionalProbabilityJson(const std::optional<Probability>& p) {
  return p ? ProbabilityJson(*p) : "null";
}

std::optional<Probability> ReadOptionalProbability(const JsonField& field) {
  // Null is tested first, so it never reaches the range checks of kProbabilityKeys.
  if (field.IsNull()) return std::nullopt;
  return ReadProbability(field);
}

// A year of a curve: its number, then the probability's keys.
std::string YearProbabilityJson(const YearProbability& year) {
  // The year comes first and the probability's keys follow in the same object, flat: {"year": 3,
  // "estimate": ...}, not a nested probability.
  JsonMembers members{{"year", JsonWhole(year.year)}};
  AddJsonMembers(members, year.probability, kProbabilityKeys);
  return JoinJsonMembers(members);
}

// Write-only: none of these keys has a read.
constexpr JsonKey<YearsToExtinction> kYearsToExtinctionKeys[] = {
    {.name = "mean", .write = [](const YearsToExtinction& y) { return PlainNumber(y.mean); }},
    {.name = "min", .write = [](const YearsToExtinction& y) { return JsonWhole(y.min); }},
    {.name = "median", .write = [](const YearsToExtinction& y) { return PlainNumber(y.median); }},
    {.name = "max", .write = [](const YearsToExtinction& y) { return JsonWhole(y.max); }},
};

// Median is the only key here with a read, taking any real from 0 up.
constexpr JsonKey<FinalTotal> kFinalTotalKeys[] = {
    {.name = "mean", .write = [](const FinalTotal& f) { return PlainNumber(f.mean); }},
    {.name = "p5", .write = [](const FinalTotal& f) { return PlainNumber(f.p5); }},
    {.name = "p25", .write = [](const FinalTotal& f) { return PlainNumber(f.p25); }},
    {.name = "median",
     .write = [](const FinalTotal& f) { return PlainNumber(f.median); },
     .read = [](const JsonField& field, FinalTotal& f) { f.median = field.Real(0, kHuge); }},
    {.name = "p75", .write = [](const FinalTotal& f) { return PlainNumber(f.p75); }},
    {.name = "p95", .write = [](const FinalTotal& f) { return PlainNumber(f.p95); }},
};

// The window's growth figures, kept flat in the press but written as one object.
constexpr JsonKey<PressSummary> kGrowthKeys[] = {
    {.name = "mean",
     .write = [](const PressSummary& s) { return JsonReal(s.growth_mean); },
     .read = [](const JsonField& f,
                PressSummary& s) { s.growth_mean = f.OptionalReal(-kHuge, kHuge); }},
    {.name = "variance",
     .write = [](const PressSummary& s) { return JsonReal(s.growth_variance); },
     .read = [](const JsonField& f,
                PressSummary& s) { s.growth_variance = f.OptionalReal(0, kHuge); }},
};

// The probability may be null (no trials); by_year is written with kQuasiLines, one year a line,
// and has no read.
constexpr JsonKey<QuasiExtinction> kQuasiExtinctionKeys[] = {
    {.name = "threshold", .write = [](const QuasiExtinction& q) { return JsonWhole(q.threshold); }},
    {.name = "trials_below",
     .write = [](const QuasiExtinction& q) { return JsonWhole(q.trials_below); }},
    {.name = "probability",
     .write = [](const QuasiExtinction& q) { return OptionalProbabilityJson(q.probability); },
     .read = [](const JsonField& f,
                QuasiExtinction& q) { q.probability = ReadOptionalProbability(f); }},
    {.name = "by_year",
     .write =
         [](const QuasiExtinction& q) {
           return WriteJsonList(q.by_year, YearProbabilityJson, kQuasiLines);
         }},
};

// The mean is a log ratio, so it may take either sign; sd and se are null where fewer than two
// years were counted.
constexpr JsonKey<StochasticGrowth> kStochasticGrowthKeys[] = {
    {.name = "mean",
     .write = [](const StochasticGrowth& g) { return PlainNumber(g.mean); },
     .read = [](const JsonField& f, StochasticGrowth& g) { g.mean = f.Real(-kHuge, kHuge); }},
    {.name = "sd", .write = [](const StochasticGrowth& g) { return JsonReal(g.sd); }},
    {.name = "se", .write = [](const StochasticGrowth& g) { return JsonReal(g.se); }},
    {.name = "years", .write = [](const StochasticGrowth& g) { return JsonWhole(g.years); }},
};

// Mean and sd come out as null when absent, so the key set stays the same for any number of
// trials.
constexpr JsonKey<MeanSd> kMeanSdKeys[] = {
    {.name = "trials", .write = [](const MeanSd& m) { return JsonWhole(m.trials); }},
    {.name = "mean", .write = [](const MeanSd& m) { return JsonReal(m.mean); }},
    {.name = "sd", .write = [](const MeanSd& m) { return JsonReal(m.sd); }},
};

// The totals of a year; "year" only in the list of years.
constexpr JsonKey<TotalsAt> kTotalsKeys[] = {
    {.name = "all", .write = [](const TotalsAt& t) { return WriteJson(t.all, kMeanSdKeys); }},
    {.name = "surviving",
     .write = [](const TotalsAt& t) { return WriteJson(t.surviving, kMeanSdKeys); }},
};

// Like YearProbabilityJson: the year leads, then "all" and "surviving". total_at_end uses
// kTotalsKeys alone, so it carries no year.
std::string TotalsOfYearJson(const TotalsAt& totals) {
  JsonMembers members{{"year", JsonWhole(totals.year)}};
  AddJsonMembers(members, totals, kTotalsKeys);
  return JoinJsonMembers(members);
}

// The sd and both interval ends are written as null when absent, the mean always as a number.
constexpr JsonKey<ExpectedMinimum> kExpectedMinimumKeys[] = {
    {.name = "mean", .write = [](const ExpectedMinimum& m) { return PlainNumber(m.mean); }},
    {.name = "sd", .write = [](const ExpectedMinimum& m) { return JsonReal(m.sd); }},
    {.name = "ci95_low", .write = [](const ExpectedMinimum& m) { return JsonReal(m.ci95_low); }},
    {.name = "ci95_high", .write = [](const ExpectedMinimum& m) { return JsonReal(m.ci95_high); }},
};

// Each threshold carries two probabilities: of falling below it in some year, and of ending below
// it.
constexpr JsonKey<ThresholdRisk> kThresholdRiskKeys[] = {
    {.name = "threshold", .write = [](const ThresholdRisk& r) { return JsonWhole(r.threshold); }},
    {.name = "interval",
     .write = [](const ThresholdRisk& r) { return ProbabilityJson(r.interval); }},
    {.name = "terminal",
     .write = [](const ThresholdRisk& r) { return ProbabilityJson(r.terminal); }},
};

// The percent of the start, the trials that fell that far, and the probability they give.
constexpr JsonKey<Decline> kDeclineKeys[] = {
    {.name = "percent", .write = [](const Decline& d) { return PlainNumber(d.percent); }},
    {.name = "trials", .write = [](const Decline& d) { return JsonWhole(d.trials); }},
    {.name = "probability",
     .write = [](const Decline& d) { return ProbabilityJson(d.probability); }},
};

// An optional object by its table, null when absent.
template <typename T, typename Keys>
std::string OptionalJson(const std::optional<T>& value, const Keys& keys) {
  // Gives a null key where a press lacks the value, rather than leaving the key out.
  return value ? WriteJson(*value, keys) : "null";
}

// The keys of a press with a read are extinctions, extinction_probability, final_total, growth,
// quasi_extinction and stochastic_r; every other key is only written.
constexpr JsonKey<PressSummary> kPressKeys[] = {
    {.name = "press", .write = [](const PressSummary& s) { return JsonWhole(s.press); }},
    {.name = "seed", .write = [](const PressSummary& s) { return JsonWhole(s.seed); }},
    {.name = "trials", .write = [](const PressSummary& s) { return JsonWhole(s.trials); }},
    {.name = "years", .write = [](const PressSummary& s) { return JsonWhole(s.years); }},
    {.name = "extinctions",
     .write = [](const PressSummary& s) { return JsonWhole(s.extinctions); },
     .read = [](const JsonField& f, PressSummary& s) { s.extinctions = f.Whole(0, kInt32Max); }},
    {.name = "passed_cap", .write = [](const PressSummary& s) { return JsonWhole(s.passed_cap); }},
    {.name = "extinction_probability",
     .write =
         [](const PressSummary& s) { return OptionalProbabilityJson(s.extinction_probability); },
     .read = [](const JsonField& f,
                PressSummary& s) { s.extinction_probability = ReadOptionalProbability(f); }},
    {.name = "extinct_by_year",
     .write =
         [](const PressSummary& s) {
           return WriteJsonList(s.extinct_by_year, YearProbabilityJson, kPressLines);
         }},
    {.name = "years_to_extinction",
     .write =
         [](const PressSummary& s) {
           return OptionalJson(s.years_to_extinction, kYearsToExtinctionKeys);
         }},
    {.name = "final_total",
     .write = [](const PressSummary& s) { return OptionalJson(s.final_total, kFinalTotalKeys); },
     .read =
         [](const JsonField& f, PressSummary& s) {
           // Reset first so that null leaves the total absent; emplace then starts from a fresh
           // FinalTotal whose unread percentiles stay 0.
           s.final_total = std::nullopt;
           if (f.IsNull()) return;
           ReadJson(f, kFinalTotalKeys, s.final_total.emplace());
         }},
    {.name = "growth",
     .write = [](const PressSummary& s) { return WriteJson(s, kGrowthKeys); },
     .read = [](const JsonField& f, PressSummary& s) { ReadJson(f, kGrowthKeys, s); }},
    {.name = "quasi_extinction",
     .write =
         [](const PressSummary& s) {
           // The dereference relies on .present: without a threshold the key is left out entirely
           // rather than written as null, and .optional lets a read go without it.
           return WriteJson(*s.quasi_extinction, kQuasiExtinctionKeys, kQuasiLayout);
         },
     .present = [](const PressSummary& s) { return s.quasi_extinction.has_value(); },
     .read =
         [](const JsonField& f, PressSummary& s) {
           ReadJson(f, kQuasiExtinctionKeys, s.quasi_extinction.emplace());
         },
     .optional = true},
    // Summaries written before the stochastic growth rate lack it.
    {.name = "stochastic_r",
     .write =
         [](const PressSummary& s) { return OptionalJson(s.stochastic_r, kStochasticGrowthKeys); },
     .read =
         [](const JsonField& f, PressSummary& s) {
           // Reset so that a null in the file leaves the rate absent, not the value from before.
           s.stochastic_r = std::nullopt;
           if (!f.IsNull()) ReadJson(f, kStochasticGrowthKeys, s.stochastic_r.emplace());
         },
     .optional = true},
    {.name = "extinction_se",
     .write = [](const PressSummary& s) { return JsonReal(s.extinction_se); }},
    {.name = "median_time_to_extinction",
     .write =
         [](const PressSummary& s) {
           // Widening to an optional 64-bit whole lets JsonWhole write null where under half the
           // trials died out.
           return JsonWhole(std::optional<std::int64_t>(s.median_time_to_extinction));
         }},
    {.name = "total_at_end",
     .write = [](const PressSummary& s) { return OptionalJson(s.total_at_end, kTotalsKeys); }},
    {.name = "expected_minimum",
     .write =
         [](const PressSummary& s) {
           // Absent without trials, written as null.
           return OptionalJson(s.expected_minimum, kExpectedMinimumKeys);
         }},
    {.name = "total_by_year",
     .write =
         [](const PressSummary& s) {
           return WriteJsonList(s.total_by_year, TotalsOfYearJson, kPressLines);
         }},
    {.name = "risk_curve",
     .write =
         [](const PressSummary& s) {
           // Each threshold's risk goes on its own line. The key is written only where the press
           // has quasi_extinction, whatever the length of risk_curve.
           return WriteJsonList(
               s.risk_curve,
               [](const ThresholdRisk& r) { return WriteJson(r, kThresholdRiskKeys); },
               kPressLines);
         },
     .present = [](const PressSummary& s) { return s.quasi_extinction.has_value(); }},
    {.name = "decline",
     .write = [](const PressSummary& s) { return WriteJson(*s.decline, kDeclineKeys); },
     .present = [](const PressSummary& s) { return s.decline.has_value(); }},
};

// The press opens four blanks in, with its keys at six, to sit in the presses list of
// kPressesLayout.
std::string PressJson(const PressSummary& press) {
  return WriteJson(press, kPressKeys, kPressLayout);
}

// Percentages and factors of the good and bad years, kept as long doubles.
std::string LongReal(long double value) { return PlainNumber(static_cast<double>(value)); }

constexpr JsonKey<VaryTerm> kVaryKeys[] = {
    {.name = "cells", .write = [](const VaryTerm& v) { return JsonString(v.cells.name); }},
    {.name = "sd", .write = [](const VaryTerm& v) { return LongReal(v.sd); }},
};

// The probability is held as a fraction and written as a percent: 0.05 is written as 5.
constexpr JsonKey<CatastropheTerm> kCatastropheKeys[] = {
    {.name = "probability",
     .write = [](const CatastropheTerm& c) { return LongReal(c.probability * 100); }},
    {.name = "survival", .write = [](const CatastropheTerm& c) { return LongReal(c.survival); }},
    {.name = "births", .write = [](const CatastropheTerm& c) { return LongReal(c.births); }},
};

// seed_rule is the same constant for every environment, written so a reader knows how the years'
// draws were seeded.
constexpr JsonKey<Environment> kEnvironmentKeys[] = {
    {.name = "vary",
     .write =
         [](const Environment& e) {
           return WriteJsonList(e.vary, [](const VaryTerm& v) { return WriteJson(v, kVaryKeys); });
         }},
    {.name = "correlation", .write = [](const Environment& e) { return LongReal(e.correlation); }},
    {.name = "catastrophes",
     .write =
         [](const Environment& e) {
           return WriteJsonList(e.catastrophes, [](const CatastropheTerm& c) {
             return WriteJson(c, kCatastropheKeys);
           });
         }},
    {.name = "ceiling", .write = [](const Environment& e) { return JsonWhole(e.ceiling); }},
    {.name = "seed_rule",
     .write = [](const Environment&) { return JsonString(kEnvironmentSeedRule); }},
};

// The keys every summary opens with.
constexpr JsonKey<RunSummary> kRunKeys[] = {
    {.name = kVersionKey, .write = [](const RunSummary& s) { return JsonString(s.version); }},
    {.name = kFileKey, .write = [](const RunSummary& s) { return JsonString(s.file); }},
    {.name = kYearsKey,
     .write = [](const RunSummary& s) { return JsonWhole(std::optional<std::int64_t>(s.years)); }},
    {.name = kTrialsKey,
     .write = [](const RunSummary& s) { return JsonWhole(std::optional<std::int64_t>(s.trials)); }},
    {.name = kPressesKey,
     .write = [](const RunSummary& s) { return JsonWhole(std::int64_t(s.presses.size())); }},
    {.name = kThresholdKey, .write = [](const RunSummary& s) { return JsonWhole(s.threshold); }},
    {.name = kSeedsKey,
     .write =
         [](const RunSummary& s) {
           return WriteJsonList(s.seeds, [](std::uint32_t seed) { return JsonWhole(seed); });
         }},
    {.name = kEnvironmentKey,
     .write = [](const RunSummary& s) { return EnvironmentJson(*s.environment); },
     .present = [](const RunSummary& s) { return s.environment.has_value(); }},
};

// The keys of a run's summary after those.
constexpr JsonKey<RunSummary> kRunResultKeys[] = {
    {.name = "analysis",
     .write = [](const RunSummary& s) { return AnalysisJson(*s.analysis); },
     .present = [](const RunSummary& s) { return s.analysis.has_value(); }},
    {.name = "stochastic_growth",
     .write = [](const RunSummary& s) { return EnvironmentGrowthJson(*s.stochastic_growth); },
     .present = [](const RunSummary& s) { return s.stochastic_growth.has_value(); }},
    {.name = "red_list",
     .write = [](const RunSummary& s) { return RedListJson(*s.red_list); },
     .present = [](const RunSummary& s) { return s.red_list.has_value(); }},
    {.name = "results", .write = [](const RunSummary& s) { return PressesJson(s.presses); }},
};

// A provenance, and whether its "sets" are written with it (a sweep writes its own).
struct ProvenanceFields {
  // A reference, so the fields must not outlive the provenance; AddProvenanceMembers builds them
  // only for the one call.
  const Provenance& provenance;
  bool with_sets = true;
};

constexpr JsonKey<ProvenanceFields> kProvenanceKeys[] = {
    {.name = "schema_version",
     .write = [](const ProvenanceFields&) { return JsonWhole(kSummarySchemaVersion); }},
    {.name = "seed_from",
     .write =
         [](const ProvenanceFields& p) {
           // "drawn" when the seed was drawn for the command, "--seed" when it was given.
           return JsonString(p.provenance.seed_drawn ? "drawn" : "--seed");
         }},
    {.name = kTableKey,
     .write =
         [](const ProvenanceFields& p) {
           std::vector<std::string> rows;
           // Each row of the table becomes a one-line list of its texts, and the rows stand one a
           // line under the digest.
           for (const auto& row : p.provenance.table)
             rows.push_back(WriteJsonList(row, JsonString));
           return JoinJsonMembers({{kTableDigestKey, JsonString(TableDigest(p.provenance.table))},
                                   {"texts", JoinJsonList(rows, kTableTextsLayout)}});
         }},
    {.name = kSetsKey,
     .write = [](const ProvenanceFields& p) { return JsonStrings(p.provenance.sets); },
     .present = [](const ProvenanceFields& p) { return p.with_sets; }},
    {.name = "command_line",
     .write = [](const ProvenanceFields& p) { return JsonStrings(p.provenance.command_line); }},
};

}  // namespace

std::string ProbabilityJson(const Probability& probability) {
  return WriteJson(probability, kProbabilityKeys);
}

// The three keys are each read within 0 .. 1.
Probability ReadProbability(const JsonField& field) {
  Probability probability;
  ReadJson(field, kProbabilityKeys, probability);
  return probability;
}

PressSummary ReadPressSummary(const JsonField& field) {
  PressSummary press;
  ReadJson(field, kPressKeys, press);
  return press;
}

RunSummary SummarizeRun(const RunRecorder& recorder, const std::string& version,
                        const std::string& file) {
  // The recorder supplies the threshold and the risk curve's thresholds it was set up with,
  // alongside its presses.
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
  // Years and trials come from the first press only; with no press they stay absent and are
  // written as null.
  if (!presses.empty()) {
    summary.years = presses.front().years;
    summary.trials = presses.front().trials;
  }
  // Presses are numbered from 1 in recording order, and the seeds list runs parallel to them.
  for (std::size_t k = 0; k < presses.size(); ++k) {
    summary.seeds.push_back(presses[k].seed);
    summary.presses.push_back(
        SummarizePress(presses[k], static_cast<std::int32_t>(k + 1), threshold, risk_thresholds));
  }
  return summary;
}

std::string SummaryJson(const RunSummary& summary) {
  // The opening keys first, then the results, then the provenance with its sets, when there is
  // one.
  JsonMembers members = RunMembers(summary);
  AddJsonMembers(members, summary, kRunResultKeys);
  if (summary.provenance) AddProvenanceMembers(members, *summary.provenance, true);
  return JoinJsonMembers(members, kJsonFile);
}

JsonMembers RunMembers(const RunSummary& summary) {
  // The opening members come back unjoined, so a caller can append its own members before joining
  // them.
  JsonMembers members;
  AddJsonMembers(members, summary, kRunKeys);
  return members;
}

// The digest is taken over the table as ParameterFileText renders it, not over the file on disk.
std::string TableDigest(const TableTexts& table) { return Sha256Hex(ParameterFileText(table)); }

void AddProvenanceMembers(JsonMembers& members, const Provenance& provenance, bool with_sets) {
  // With with_sets false the sets key is left out, and every other provenance key is still
  // written.
  AddJsonMembers(members, ProvenanceFields{provenance, with_sets}, kProvenanceKeys);
}

std::string EnvironmentJson(const Environment& environment) {
  return WriteJson(environment, kEnvironmentKeys);
}

std::string PressesJson(const std::vector<PressSummary>& presses) {
  // Each press is written by PressJson, one a line.
  return WriteJsonList(presses, PressJson, kPressesLayout);
}

}  // namespace lumaq
