// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every option of lumaq-batch in one table: its names, its value, its help, what it sets and
// which options it goes with. Adding an option is adding an entry here (and a field to
// BatchOptions); the parser, the help and the completion read the table.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/batch_options.h"

namespace lumaq {

// What a shell completes as an option's value: nothing (a text the user types), a file name
// (ending in one of the entry's extensions) or the name of a table row ("added:").
enum class BatchValueKind { kText, kFile, kTableCells };

// How an option goes with the others, checked once the whole command line is read. Names are
// long names without "--", separated by spaces.
struct BatchOptionRule {
  enum class Kind {
    kNeeds,     // one of `names` must be given too ("a+b": both a and b)
    kExcludes,  // none of `names` may be given with it
  };
  Kind kind;
  const char* names;
  // The message; "{}" stands for the option of `names` given. Without it: "--NAME needs --A or
  // --B", or "--A cannot be combined with --NAME".
  const char* why = nullptr;
};

// The message of `rule` of the option `name` broken by `other` (for kExcludes: the option of
// the rule's names that was given).
std::string RuleMessage(const std::string& name, const BatchOptionRule& rule,
                        const std::string& other);

// The names of a rule, split at the spaces.
std::vector<std::string> RuleNames(const BatchOptionRule& rule);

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
  const char* extensions = nullptr;         // kFile: the file names completed, "svg png"; or all
  std::vector<BatchOptionRule> rules = {};  // checked in this order

  BatchOptionEntry Needs(const char* names, const char* why = nullptr) const {
    BatchOptionEntry entry = *this;
    entry.rules.push_back({BatchOptionRule::Kind::kNeeds, names, why});
    return entry;
  }
  BatchOptionEntry Excludes(const char* names, const char* why = nullptr) const {
    BatchOptionEntry entry = *this;
    entry.rules.push_back({BatchOptionRule::Kind::kExcludes, names, why});
    return entry;
  }
};

// The options in the order the help lists them.
std::span<const BatchOptionEntry> BatchOptionTable();

}  // namespace lumaq
