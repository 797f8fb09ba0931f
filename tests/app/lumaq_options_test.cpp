// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of the window program: which argument decides, and the FILE.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lumaq_options.h"

namespace lumaq {
namespace {

using Action = LumaqCommand::Action;

// Each row pairs an argument list with the whole command expected from it. Action, file and error
// are all compared, even when they are empty, so a row also checks that nothing else was set.
struct Case {
  std::vector<std::string> args;
  Action action;
  std::string file;
  std::string error;
};

// The table shows that arguments are read in order and the first one that decides wins. "--help"
// before "--bogus" gives help, but "--bogus" before "--help" is an error, and "--version" before
// "--help" gives version. After "--" every argument is a file name. A second file is an error even
// after "--", and "-" is a file name.
TEST(LumaqOptionsTest, ArgumentsInOrder) {
  const Case cases[] = {
      {{}, Action::kRun, "", ""},
      {{"start.lmq"}, Action::kRun, "start.lmq", ""},
      {{"/data/with blank.lmq"}, Action::kRun, "/data/with blank.lmq", ""},
      {{"-"}, Action::kRun, "-", ""},  // a name, as in most tools' argument conventions
      {{"--help"}, Action::kHelp, "", ""},
      {{"-h"}, Action::kHelp, "", ""},
      {{"a.lmq", "--help", "b.lmq"}, Action::kHelp, "", ""},
      {{"--version"}, Action::kVersion, "", ""},
      {{"--version", "--help"}, Action::kVersion, "", ""},
      {{"--help", "--bogus"}, Action::kHelp, "", ""},
      {{"--bogus", "--help"}, Action::kUsageError, "", "unknown option --bogus"},
      {{"-x"}, Action::kUsageError, "", "unknown option -x"},
      {{"--help=yes"}, Action::kUsageError, "", "unknown option --help=yes"},
      {{"--", "--help"}, Action::kRun, "--help", ""},
      {{"--", "-x.lmq"}, Action::kRun, "-x.lmq", ""},
      {{"a.lmq", "b.lmq"}, Action::kUsageError, "", "more than one parameter file given"},
      {{"a.lmq", "--", "b.lmq"}, Action::kUsageError, "", "more than one parameter file given"},
      {{""}, Action::kUsageError, "", "the parameter file name is empty"},
  };
  // The trace puts each argument in brackets so that empty or blank arguments stay visible: the
  // case {""} shows as "[]".
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& arg : c.args) joined += "[" + arg + "]";
    SCOPED_TRACE(joined);
    const LumaqCommand command = ParseLumaqArguments(c.args);
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.file, c.file);
    EXPECT_EQ(command.error, c.error);
  }
}

// The cases show the rules of WithoutQtOptions. Qt's options are dropped together with their
// values, with one or two dashes or in "=value" form. Only exact names count, so "-platformx" is
// kept. Nothing after "--" is dropped, and "--" itself stays. A trailing option whose value is
// missing is dropped alone.
TEST(LumaqOptionsTest, QtsOwnOptionsAreLeftOut) {
  using Args = std::vector<std::string>;
  const struct {
    Args args;
    Args rest;
  } cases[] = {
      {{"-platform", "offscreen", "a.lmq"}, {"a.lmq"}},
      {{"--platform", "offscreen", "--bogus"}, {"--bogus"}},
      {{"-style=fusion", "-stylesheet", "x.qss", "-reverse", "--help"}, {"--help"}},
      {{"-display", ":1", "-name", "n", "-sync", "-nograb", "-x"}, {"-x"}},
      {{"-qmljsdebugger=port:1234", "-geometry", "100x100", "a.lmq"}, {"a.lmq"}},
      {{"-"}, {"-"}},
      {{"-platformx", "a.lmq"}, {"-platformx", "a.lmq"}},  // only Qt's exact names
      {{"--bogus=1", "-platform=offscreen"}, {"--bogus=1"}},
      {{"--", "-platform", "a.lmq"}, {"--", "-platform", "a.lmq"}},
      {{"a.lmq", "-style"}, {"a.lmq"}},  // a value that is missing
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const std::string& arg : c.args) joined += "[" + arg + "]";
    SCOPED_TRACE(joined);
    EXPECT_EQ(WithoutQtOptions(c.args), c.rest);
  }
}

TEST(LumaqOptionsTest, HelpNamesEveryOptionAndTheUsageLine) {
  const std::string help = LumaqHelp();
  // find('\n') + 1 is the length of the usage text's first line, newline included; rfind(..., 0)
  // == 0 holds only when the help begins with that line.
  EXPECT_EQ(help.rfind(LumaqUsage().substr(0, LumaqUsage().find('\n') + 1), 0), 0u);
  for (const char* option : {"-h, --help", "--version", "FILE.lmq", "Exit status:"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  EXPECT_NE(LumaqUsage().find("Try 'lumaq --help'"), std::string::npos);
}

}  // namespace
}  // namespace lumaq
