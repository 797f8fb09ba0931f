// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The scenarios of a sweep as ordinary lumaq-batch command lines, one a line, for an engine
// that runs commands elsewhere: GNU parallel (on this machine, or --sshlogin across several),
// or a Slurm job array.
#pragma once

#include <functional>
#include <string>

#include "app/batch_options.h"

namespace lumaq {

// One line per scenario I: `program` with the years, trials and presses, --seed (which must
// be set), the threshold, every --set and --sweep, --scenario I, --summary NAME_I.json (NAME
// from --summary without its ".json", "scenario" without --summary), --quiet and the
// parameter file's absolute path. Arguments are quoted for a POSIX shell where needed, a line
// break as printf's "\n". Throws EUsage for an argument that ends in a line break.
std::string JobLines(const std::string& program, const BatchOptions& options);

// The same lines handed to `line` one at a time, each ended by "\n", so that a large grid is
// never held whole.
void EmitJobLines(const std::string& program, const BatchOptions& options,
                  const std::function<void(const std::string& line)>& line);

// The same sweep as a Slurm job array script (for sbatch): the array 1-N, one task a scenario
// with --scenario "$SLURM_ARRAY_TASK_ID" and --summary NAME_"$SLURM_ARRAY_TASK_ID".json, and in
// its comments how to submit it and merge what it wrote.
std::string SlurmArrayScript(const std::string& program, const BatchOptions& options);

// The merge of every scenario's summary into NAME.csv (NAME from --summary without its ".json",
// "scenario" without --summary), as one command line ended by "\n".
std::string MergeCommand(const std::string& program, const BatchOptions& options);

// The word as a POSIX shell reads it back, quoted as ShellQuote does; a word with a line break
// as what printf prints, so that each job stays one line. Throws EUsage for a word that ends in a
// line break, which that output loses.
std::string ShellWord(const std::string& word);

// The summary file of scenario I: "out.json" -> "out_3.json", "out" -> "out_3".
std::string ScenarioSummaryName(const std::optional<std::string>& summary, std::size_t scenario);

}  // namespace lumaq
