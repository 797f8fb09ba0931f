// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The lumaq-batch command that repeats a run of the window: its table file with the cells typed
// since the load, its years, trials and seed. A run that no one command repeats says why.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/window_surface.h"  // TableTexts
#include "study/last_run.h"

namespace lumaq {

struct RepeatCommand {
  std::vector<std::string> arguments;  // the program first; empty when none repeats the run
  std::string why_not;                 // when empty arguments: why, and what comes nearest
};

// The command for `run`; `file_table` is the table its file gives when loaded now (none when
// the run has no file or the file no longer loads). Cells that differ from the file's are typed
// with --set, as the user typed them.
RepeatCommand RepeatCommandOf(const LastRun& run, const std::optional<TableTexts>& file_table);

}  // namespace lumaq
