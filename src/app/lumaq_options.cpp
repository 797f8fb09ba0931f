// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lumaq_options.h"

#include <set>
#include <string_view>

#include "lumaq_version.h"

namespace lumaq {

// The first of --help, --version or an unknown option returns at once, before later arguments are
// read, so ["a.lmq", "b.lmq", "--help"] gives kHelp rather than the two-file error, and "--version
// --bogus" gives kVersion.
LumaqCommand ParseLumaqArguments(const std::vector<std::string>& args) {
  using Action = LumaqCommand::Action;
  std::vector<std::string> files;
  bool options_ended = false;
  for (const std::string& arg : args) {
    if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && (arg == "--help" || arg == "-h")) {
      return {Action::kHelp, {}, {}};
    } else if (!options_ended && arg == "--version") {
      return {Action::kVersion, {}, {}};
    } else if (!options_ended && arg.size() > 1 && arg[0] == '-') {
      return {Action::kUsageError, {}, "unknown option " + arg};
    } else {
      files.push_back(arg);
    }
  }
  // The file count is checked only once every argument has been read, because an option further on
  // still decides first.
  if (files.size() > 1) return {Action::kUsageError, {}, "more than one parameter file given"};
  if (files.size() == 1 && files[0].empty())
    return {Action::kUsageError, {}, "the parameter file name is empty"};
  // An empty file means none was given; an explicitly empty name was already refused above.
  return {Action::kRun, files.empty() ? std::string() : files[0], {}};
}

// A Qt option takes its value either in the same argument after "=" or as the next argument; both
// forms are dropped, and anything Qt does not know is kept for ParseLumaqArguments to judge.
std::vector<std::string> WithoutQtOptions(const std::vector<std::string>& args) {
  // The options of QGuiApplication, QApplication and the X11 platform, after one "-".
  static const std::set<std::string, std::less<>> with_value = {
      "platform",        "platformpluginpath",
      "platformtheme",   "plugin",
      "qwindowgeometry", "geometry",
      "qwindowtitle",    "title",
      "qwindowicon",     "icon",
      "display",         "name",
      "visual",          "session",
      "style",           "stylesheet",
      "dialogs",         "fontengine"};
  static const std::set<std::string, std::less<>> without_value = {
      "reverse", "testability", "widgetcount", "sync", "nograb", "dograb", "qmljsdebugger"};
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view name = args[i];
    if (name == "--") {
      // The "--" itself is kept with everything after it, so the parser still sees where the
      // options end.
      rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    if (name.starts_with("--")) name.remove_prefix(1);  // Qt takes "--platform" as "-platform"
    // Plain words and a lone "-" are not options and are kept.
    if (name.size() < 2 || name[0] != '-') {
      rest.push_back(args[i]);
      continue;
    }
    name.remove_prefix(1);
    const std::size_t equals = name.find('=');
    // "-style=fusion" is dropped whole because "style" is known; "-reverse=1" is dropped too,
    // though -reverse takes no value.
    if (equals != std::string_view::npos) {
      if (!with_value.contains(name.substr(0, equals)) &&
          !without_value.contains(name.substr(0, equals)))
        rest.push_back(args[i]);
    } else if (with_value.contains(name)) {
      // For "-style fusion" the next argument is skipped as well; when the option is last, the
      // loop simply ends.
      ++i;  // and its value
    } else if (!without_value.contains(name)) {
      // Unknown options stay so that the parser reports them as usage errors.
      rest.push_back(args[i]);
    }
  }
  return rest;
}

std::string LumaqUsage() {
  return "Usage: lumaq [--help] [--version] [FILE.lmq]\n"
         "Try 'lumaq --help' for more information.\n";
}

std::string LumaqHelp() {
  return "Usage: lumaq [--help] [--version] [FILE.lmq]\n"
         "\n"
         "Opens the window of the Selkarn population model: a table of 16 age classes\n"
         "(natural mortality, added mortality, chance of a female birth, number of females),\n"
         "the years and trials to run, and the results of each run.\n"
         "\n"
         "With FILE.lmq, the window loads that parameter file as it opens, exactly as\n"
         "\"Load values\" does (which resets the model from it). When the file cannot be\n"
         "read, the error box says why, as it does for \"Load values\", and the window\n"
         "stays open.\n"
         "\n"
         "Options:\n"
         "  -h, --help    print this help and exit\n"
         "  --version     print the version and exit\n"
         "\n"
         "Qt's own options, such as -platform NAME or -style NAME, are accepted as well.\n"
         "\n"
         "Exit status:\n"
         "  0  when the window is closed, and after --help and --version\n"
         "  2  for bad arguments\n";
}

std::string LumaqVersion() { return VersionText("lumaq"); }

}  // namespace lumaq
