// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The summary of a run as JSON, for scripts and other programs: numbers as JSON numbers (the
// shortest text that reads back as the same double), never the window's display texts.
//
// {
//   "version": "0.1", "file": "/abs/table.lmq", "years": 100, "trials": 1000, "presses": 1,
//   "threshold": 50 (or null), "seeds": [4242],
//   "environment": {"vary": [{"cells", "sd"}, ...], "correlation", "catastrophes":
//     [{"probability", "survival", "births"}, ...], "ceiling", "seed_rule"} (only when the run
//     had variation, catastrophes or a ceiling; sd and probability in percent),
//   "analysis": {...} (only when asked for; see analysis_report.h),
//   "red_list": {...} (only when asked for; see red_list.h),
//   "results": [ one object per press:
//     {"press", "seed", "trials", "years", "extinctions", "passed_cap",
//      "extinction_probability": {"estimate", "ci95_low", "ci95_high"},
//      "extinct_by_year": [{"year", "estimate", "ci95_low", "ci95_high"}, ...],
//      "years_to_extinction": {"mean", "min", "median", "max"},
//      "final_total": {"mean", "p5", "p25", "median", "p75", "p95"},
//      "growth": {"mean", "variance"} (the window's: years after a trial ended count 0 %),
//      "quasi_extinction": {"threshold", "trials_below", "probability": {...}, "by_year": [...]}
//      (only with a threshold),
//      "stochastic_r": {"mean", "sd", "se", "years"} (see StochasticGrowth),
//      "extinction_se", "median_time_to_extinction",
//      "total_at_end": {"all": {"trials", "mean", "sd"}, "surviving": {...}},
//      "expected_minimum": {"mean", "sd", "ci95_low", "ci95_high"},
//      "total_by_year": [{"year", "all": {...}, "surviving": {...}}, ...],
//      "risk_curve": [{"threshold", "interval": {probability}, "terminal": {...}}, ...]
//      (only with a threshold),
//      "decline": {"percent", "trials", "probability": {...}} (only with a decline)} ],
//   and with a provenance:
//   "schema_version": 2, "seed_from": "--seed" or "drawn",
//   "table": {"sha256": the digest of the table as "Save values" writes it,
//             "texts": [4 rows of 16 texts]},
//   "sets": ["natural:0=25", ...], "command_line": ["lumaq-batch", "--years", "50", ...]
// }
//
// Whatever is not defined (no trial, no extinction, a variance the window shows as "##") is
// null.
#pragma once

#include <string>

#include "study/json_keys.h"
#include "study/run_recorder.h"
#include "study/run_summary.h"

namespace lumaq {

// The keys that other files read by name.
inline constexpr char kVersionKey[] = "version";
inline constexpr char kFileKey[] = "file";
inline constexpr char kYearsKey[] = "years";
inline constexpr char kTrialsKey[] = "trials";
inline constexpr char kPressesKey[] = "presses";
inline constexpr char kThresholdKey[] = "threshold";
inline constexpr char kSeedsKey[] = "seeds";
inline constexpr char kEnvironmentKey[] = "environment";
inline constexpr char kTableKey[] = "table";
inline constexpr char kTableDigestKey[] = "sha256";  // in "table"
inline constexpr char kSetsKey[] = "sets";

// The summary of the recorded presses: version and file as given, the rest from the recorder.
RunSummary SummarizeRun(const RunRecorder& recorder, const std::string& version,
                        const std::string& file);

// The same for presses recorded elsewhere (the charts window keeps only the last), with the
// recorder's threshold.
RunSummary SummarizePresses(const std::vector<PressRecord>& presses,
                            std::optional<std::int64_t> threshold, const std::string& version,
                            const std::string& file,
                            const std::vector<std::int64_t>& risk_thresholds = {});

// The summary as a JSON object, ended by a line end.
std::string SummaryJson(const RunSummary& summary);

// The keys every summary opens with, "version" to "seeds" (and "environment" when there is
// one): a sweep's summary and a search's share them.
JsonMembers RunMembers(const RunSummary& summary);

// The summary's layout: 2 since the provenance, the stochastic growth rate and the peers'
// figures; summaries before it have no schema_version.
inline constexpr int kSummarySchemaVersion = 2;

// The keys of the provenance, "schema_version" to "command_line" ("sets" only when with_sets),
// after those already in `members`.
void AddProvenanceMembers(JsonMembers& members, const Provenance& provenance, bool with_sets);

// The digest of the table's texts as "Save values" writes them: sha256sum of the saved file.
std::string TableDigest(const TableTexts& table);
// The "environment" object alone.
std::string EnvironmentJson(const Environment& environment);

// The "results" array alone: one object per press.
std::string PressesJson(const std::vector<PressSummary>& presses);

// {"estimate", "ci95_low", "ci95_high"}.
std::string ProbabilityJson(const Probability& probability);

// Reading back what the program wrote, checked (json_field.h): the figures a sweep's table
// takes of a press ("extinctions", "extinction_probability", "final_total"'s median, "growth",
// "quasi_extinction"'s probability, "stochastic_r"'s mean), the rest left as constructed.
PressSummary ReadPressSummary(const JsonField& press);
Probability ReadProbability(const JsonField& probability);

}  // namespace lumaq
