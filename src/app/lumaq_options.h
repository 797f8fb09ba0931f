// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of the window program:
//   lumaq [--help] [--version] [FILE.lmq]
// Qt's own options (-platform NAME, -style NAME, ...) are taken out by the application object
// before these are read.
#pragma once

#include <string>
#include <vector>

namespace lumaq {

struct LumaqCommand {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  std::string file;   // kRun: the parameter file to load at start; empty for none
  std::string error;  // kUsageError: what is wrong, for "lumaq: " + error
};

// Reads the arguments after the program name, in order: the first of --help (-h), --version or
// an unknown option decides; "--" ends the options. At most one FILE, and not an empty name.
LumaqCommand ParseLumaqArguments(const std::vector<std::string>& args);

// The arguments without Qt's own options (-platform NAME, -style=NAME, --reverse, ...) and
// their values, as the application object would take them out: read before it is made, so
// that --help, --version and a usage error need no display.
std::vector<std::string> WithoutQtOptions(const std::vector<std::string>& args);

// The two lines that follow a usage error on standard error.
std::string LumaqUsage();

// The text of --help: usage, what the program does, options, exit status.
std::string LumaqHelp();

// The text of --version: "lumaq " + the version, then the copyright and the licence.
std::string LumaqVersion();

}  // namespace lumaq
