// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/shell_quote.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace lumaq {
namespace {

TEST(ShellQuote, KeepsSafeArgumentsAndQuotesTheRest) {
  struct Case {
    const char* argument;
    const char* quoted;
  } cases[] = {
      {"--trials=100", "--trials=100"},   {"/tmp/a.lmq", "/tmp/a.lmq"},
      {"my table.lmq", "'my table.lmq'"}, {"it's", "'it'\\''s'"},
      {"$(rm -rf ~)", "'$(rm -rf ~)'"},   {"", "''"},
      {"caf\xC3\xA9", "'caf\xC3\xA9'"},   {"a\nb", "'a\nb'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(ShellQuote(c.argument), c.quoted);
  }
}

// What matters is what a shell makes of it: the argument back, byte for byte, and nothing run.
TEST(ShellQuote, AShellReadsTheArgumentBack) {
  for (const std::string argument :
       {"plain", "two words", "it's", "'", "''", "\"$HOME\"", "`id`", "$(id)", "a;b|c&d",
        "back\\slash", "*?[a]", "~", "-n", "line\nbreak", "tab\there", "caf\xC3\xA9", ""}) {
    SCOPED_TRACE(argument);
    const std::string command = "printf '%s|' " + ShellQuote(argument);
    std::FILE* shell = popen(("sh -c " + ShellQuote(command)).c_str(), "r");
    ASSERT_NE(shell, nullptr);
    std::string out;
    for (int c; (c = std::fgetc(shell)) != EOF;) out += static_cast<char>(c);
    EXPECT_EQ(pclose(shell), 0);
    EXPECT_EQ(out, argument + "|");
  }
}

}  // namespace
}  // namespace lumaq
