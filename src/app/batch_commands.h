// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of lumaq-batch: a single run, a sweep of scenarios, and the merge of scenario
// summaries (--tolerable has batch_tolerable.h). Each prints what it has to say and returns the
// exit status.
#pragma once

#include <string>
#include <vector>

#include "app/batch_options.h"

namespace lumaq {

// Loads the file, presses Run as often as asked, writes the study outputs asked for and prints
// the window's texts (or the summary with --summary -). 0 on success, 1 when the model or a
// file fails, 130 or 143 after SIGINT or SIGTERM. `command_line`: every argument as given.
int RunSingleCommand(const BatchOptions& options, const std::vector<std::string>& command_line);

// --sweep: loads the file once, runs the scenarios (or prints them as jobs with --emit-jobs),
// writes --sweep-csv, --summary, --plot-sweep and --report, and prints the table of scenarios
// (or the summary with --summary -). 0 on success, 1 when a file or a scenario fails.
// `program` is how the jobs call lumaq-batch; `command_line` every argument as given, for the
// report.
int RunSweepCommand(BatchOptions options, const std::string& program,
                    const std::vector<std::string>& command_line);

// --merge-summaries CSV FILES...: 0, or 1 naming the file or the scenario that is missing.
int RunMergeCommand(const BatchOptions& options);

}  // namespace lumaq
