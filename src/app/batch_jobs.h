// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The scenarios of a sweep as ordinary lumaq-batch command lines, one a line, for an engine
// that runs commands elsewhere: GNU parallel (on this machine, or --sshlogin across several),
// or a Slurm job array.
#pragma once

#include <string>

#include "app/batch_options.h"

namespace lumaq {

// One line per scenario I: `program` with the years, trials and presses, --seed (which must
// be set), the threshold, every --set and --sweep, --scenario I, --summary NAME_I.json (NAME
// from --summary without its ".json", "scenario" without --summary), --quiet and the
// parameter file's absolute path. Arguments are quoted for a POSIX shell where needed.
std::string JobLines(const std::string& program, const BatchOptions& options);

// The summary file of scenario I: "out.json" -> "out_3.json", "out" -> "out_3".
std::string ScenarioSummaryName(const std::optional<std::string>& summary, std::size_t scenario);

}  // namespace lumaq
