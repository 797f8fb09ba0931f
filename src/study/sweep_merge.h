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

struct SummaryText {
  std::string name;  // as given, for messages
  std::string text;
};

// The CSV of sweep_csv.h from sweep summaries (sweep_summary.h), each holding some scenarios.
// Throws EMerge for a file that is no sweep summary, one of another sweep (another table,
// years, trials, presses, threshold, seeds, settings or sweep), a scenario listed twice with
// different results, and a scenario that no file holds.
std::string MergeSweepSummaries(const std::vector<SummaryText>& summaries);

}  // namespace lumaq
