// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/shell_quote.h"

namespace lumaq {

// An empty argument always takes the quoted path and comes out as '', so the shell still reads one
// (empty) word instead of none.
std::string ShellQuote(std::string_view argument) {
  const bool safe = !argument.empty() && argument.find_first_not_of(
                                             "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                             "0123456789_-+=/.,:@%") == std::string_view::npos;
  if (safe) return std::string(argument);
  std::string out = "'";
  // A quote cannot appear inside single quotes, so each one closes the quoting, adds an escaped
  // quote and reopens: it's becomes 'it'\''s'.
  for (char c : argument) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace lumaq
