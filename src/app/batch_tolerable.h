// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// --tolerable: the search for the value of a group of cells at which the risk within some years
// reaches a given probability, each evaluation a press of its own with the same seeds.
#pragma once

#include <string>
#include <vector>

#include "app/batch_options.h"

namespace lumaq {

// Loads the file once, searches (evaluating up to --jobs values side by side), writes
// --summary and --report and prints the answer (or the summary with --summary -). 0 on
// success, 1 when a file or an evaluation fails. `command_line`: every argument as given.
int RunTolerableCommand(BatchOptions options, const std::vector<std::string>& command_line);

}  // namespace lumaq
