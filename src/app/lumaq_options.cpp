#include "app/lumaq_options.h"

#include "lumaq_version.h"

namespace lumaq {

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
  if (files.size() > 1) return {Action::kUsageError, {}, "more than one parameter file given"};
  if (files.size() == 1 && files[0].empty())
    return {Action::kUsageError, {}, "the parameter file name is empty"};
  return {Action::kRun, files.empty() ? std::string() : files[0], {}};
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

std::string LumaqVersion() { return std::string("lumaq ") + kVersion + "\n"; }

}  // namespace lumaq
