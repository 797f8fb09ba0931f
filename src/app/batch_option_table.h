// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every option of lumaq-batch in one table: its names, its value, its help and what it sets.
// Adding an option is adding an entry here (and a field to BatchOptions); the parser and the
// help read the table.
#pragma once

#include <span>
#include <string>

#include "app/batch_options.h"

namespace lumaq {

// What a shell completes as an option's value: nothing (a text the user types), a file name
// (ending in one of the entry's extensions) or the name of a table row ("added:").
enum class BatchValueKind { kText, kFile, kTableCells };

struct BatchOptionEntry {
  const char* name;   // the long name, without "--"
  char short_name;    // a one-letter name ("-h"), or 0
  const char* value;  // the value's name in the help ("Y"), or nullptr for an option without
  // The help, lines ended by "\n", each indented under the first by the help's layout.
  const char* help;
  // Takes the value (empty for an option without one) into the options; throws EUsage,
  // naming the option, for a bad value.
  void (*apply)(BatchOptions& options, const std::string& value);
  BatchValueKind kind = BatchValueKind::kText;
  const char* extensions = nullptr;  // kFile: the file names completed, "svg png"; or all
};

// The options in the order the help lists them.
std::span<const BatchOptionEntry> BatchOptionTable();

}  // namespace lumaq
