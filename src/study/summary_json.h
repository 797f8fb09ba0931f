// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The summary of a run as JSON, for scripts and other programs: numbers as JSON numbers (the
// shortest text that reads back as the same double), never the window's display texts.
//
// {
//   "version": "0.1", "file": "/abs/table.lmq", "years": 100, "trials": 1000, "presses": 1,
//   "threshold": 50 (or null), "seeds": [4242],
//   "analysis": {...} (only when asked for; see analysis_report.h),
//   "results": [ one object per press:
//     {"press", "seed", "trials", "years", "extinctions", "passed_cap",
//      "extinction_probability": {"estimate", "ci95_low", "ci95_high"},
//      "extinct_by_year": [{"year", "estimate", "ci95_low", "ci95_high"}, ...],
//      "years_to_extinction": {"mean", "min", "median", "max"},
//      "final_total": {"mean", "p5", "p25", "median", "p75", "p95"},
//      "growth": {"mean", "variance"},
//      "quasi_extinction": {"threshold", "trials_below", "probability": {...}, "by_year": [...]}
//      (only with a threshold)} ]
// }
//
// Whatever is not defined (no trial, no extinction, a variance the window shows as "##") is
// null.
#pragma once

#include <string>

#include "study/run_recorder.h"
#include "study/run_summary.h"

namespace lumaq {

// The summary of the recorded presses: version and file as given, the rest from the recorder.
RunSummary SummarizeRun(const RunRecorder& recorder, const std::string& version,
                        const std::string& file);

// The same for presses recorded elsewhere (the charts window keeps only the last), with the
// recorder's threshold.
RunSummary SummarizePresses(const std::vector<PressRecord>& presses,
                            std::optional<std::int64_t> threshold, const std::string& version,
                            const std::string& file);

// The summary as a JSON object, ended by a line end.
std::string SummaryJson(const RunSummary& summary);

// The lines of the fields every summary opens with, "version" to "seeds", each ended by ",\n"
// (a sweep's summary shares them).
std::string RunFieldsJson(const RunSummary& summary);

// The "results" array alone: one object per press.
std::string PressesJson(const std::vector<PressSummary>& presses);

}  // namespace lumaq
