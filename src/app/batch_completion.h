// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The bash completion of lumaq-batch, written from its option table so that a new option is
// completed as soon as it is in the table.
#pragma once

#include <string>

namespace lumaq {

// A bash script for /usr/share/bash-completion/completions/lumaq-batch: the options; for a
// file, the folders and the files with the option's extensions (the parameter files, .lmq, or
// with --merge-summaries the summaries, .json, as FILEs); for --set and --sweep the table's
// row names; nothing for a number or a text the user types. Also after "--name=".
std::string BatchBashCompletion();

}  // namespace lumaq
