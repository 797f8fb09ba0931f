// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Gathering the summaries of a sweep's scenarios, run anywhere (GNU parallel, a Slurm array),
// into the sweep's CSV: the same bytes an in-process sweep writes, rows in scenario order
// whatever the order of the files.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace lumaq {

// A summary that cannot be merged; what() names the file, or the scenario nobody ran.
struct EMerge : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The most bytes a summary to merge may hold: a scenario of 100,000 years writes about 10 MB,
// and reading one takes some ten times its size in memory.
constexpr std::size_t kMaxSummaryBytes = std::size_t{64} << 20;

struct SummaryText {
  std::string name;  // as given, for messages
  std::string text;
};

// The CSV of sweep_csv.h from sweep summaries (sweep_summary.h), each holding some scenarios.
// Throws EMerge for a file that is no sweep summary, one of another program version (naming
// both), one of another sweep (another table, compared by its SHA-256 where the summaries
// record it and by path in older ones; years, trials, presses, threshold, seeds, settings or
// sweep), a scenario listed twice with different results, and a scenario that no file holds.
// Nothing in a file is trusted: a field of the wrong type or out of its range is named with its place ("a.json:
// scenarios[0].results[0].extinctions: not a whole number"), and nesting past what a summary
// holds is refused.
std::string MergeSweepSummaries(const std::vector<SummaryText>& summaries);

}  // namespace lumaq
