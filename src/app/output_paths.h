// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The files a command of lumaq-batch reads and writes, checked against each other before
// anything runs: no output may replace an input or another output.
#pragma once

#include "app/batch_options.h"

namespace lumaq {

// Throws EUsage naming both when an output (--summary, --trajectories, --sweep-csv, the
// charts, --report, --save, --merge-summaries) is the parameter file, a summary to merge or
// another output. Files are the same when they share device and inode, or, where one does not
// exist yet, when their paths lead to the same place. Standard output ("-") and files that are
// not regular files (devices such as /dev/null, FIFOs) are not compared. --save may name the
// parameter file, as "Save values" may save over the loaded table.
void CheckOutputPaths(const BatchOptions& options);

}  // namespace lumaq
