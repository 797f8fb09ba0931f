#include "app/batch_options.h"

#include <limits>

namespace lumaq {

namespace {

// A whole decimal number in 0 .. max, digits only.
std::uint32_t ParseCount(const std::string& name, const std::string& text, std::uint64_t max) {
  if (text.empty() || text.size() > 10)
    throw EUsage(name + " needs a number from 0 to " + std::to_string(max) + ", not \"" + text +
                 "\"");
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      throw EUsage(name + " needs a number from 0 to " + std::to_string(max) + ", not \"" + text +
                   "\"");
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > max)
    throw EUsage(name + " needs a number from 0 to " + std::to_string(max) + ", not \"" + text +
                 "\"");
  return static_cast<std::uint32_t>(value);
}

}  // namespace

BatchOptions ParseBatchOptions(const std::vector<std::string>& args) {
  BatchOptions options;
  std::vector<std::string> files;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_ended || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      if (!options_ended && arg.size() > 1 && arg[0] == '-') throw EUsage("unknown option " + arg);
      files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (name == "--json" || name == "--help") {
      if (equals != std::string::npos) throw EUsage(name + " takes no value");
      (name == "--json" ? options.json : options.help) = true;
      continue;
    }
    if (name != "--years" && name != "--trials" && name != "--presses" && name != "--seed" &&
        name != "--save")
      throw EUsage("unknown option " + name);
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else {
      if (i + 1 >= args.size()) throw EUsage(name + " needs a value");
      value = args[++i];
    }
    if (name == "--years") {
      options.years = value;
    } else if (name == "--trials") {
      options.trials = value;
    } else if (name == "--presses") {
      options.presses = ParseCount(name, value, std::numeric_limits<std::int32_t>::max());
    } else if (name == "--seed") {
      options.seed = ParseCount(name, value, std::numeric_limits<std::uint32_t>::max());
    } else {
      if (value.empty()) throw EUsage("--save needs a file name");
      options.save = value;
    }
  }
  if (options.help) return options;
  if (files.empty()) throw EUsage("no parameter file given");
  if (files.size() > 1) throw EUsage("more than one parameter file given");
  if (files[0].empty()) throw EUsage("the parameter file name is empty");
  options.file = files[0];
  return options;
}

std::string BatchUsage() {
  return "usage: lumaq-batch [--years Y] [--trials T] [--presses K] [--seed S] [--save OUT] "
         "[--json] FILE.lmq\n"
         "Try 'lumaq-batch --help' for more information.\n";
}

std::string BatchHelp() {
  return "usage: lumaq-batch [--years Y] [--trials T] [--presses K] [--seed S] [--save OUT] "
         "[--json] FILE.lmq\n"
         "\n"
         "Runs the Selkarn population model without a window: starts as the program starts,\n"
         "loads FILE.lmq exactly as \"Load values\" does (which resets the model from it),\n"
         "puts Y and T into the years and trials boxes and presses Run K times.\n"
         "\n"
         "Options:\n"
         "  --years Y     text of the \"Run for ... year(s)\" box (default 1); read as the\n"
         "                window reads it, so a text that is not a number counts as 0\n"
         "  --trials T    text of the \"Run ... trial(s)\" box (default 1); one trial steps on\n"
         "                from where the last press stopped, several trials all start from\n"
         "                the population at the press and restore it at the end\n"
         "  --presses K   press Run K times (default 1; 0 only loads)\n"
         "  --seed S      seed the random generator with S + k at press k (k = 0 .. K-1,\n"
         "                modulo 2^32) for reproducible runs; S from 0 to 4294967295.\n"
         "                Without it every press reads the clock, as the window does\n"
         "  --save OUT    after the presses, save the table to OUT exactly as \"Save values\"\n"
         "                does (the population row holds the population reached)\n"
         "  --json        print one JSON object with the exact texts of the window: Title,\n"
         "                OldPopBox, NewPopBox, YearGrowthBox, OverallGrowthBox,\n"
         "                MeanAnnGrowthBox, Varbox, ExtinctionsBox, TrialsRunLbl, BCfracLabel,\n"
         "                StartBtn and ValGrid (5 rows of 17 cell texts, column 0 first)\n"
         "  --help        print this help and exit\n"
         "\n"
         "Without --json a readable summary of the results and the table is printed.\n"
         "Real numbers use the decimal separator of the locale (LC_NUMERIC), \".\" when none.\n"
         "\n"
         "Exit status: 0 on success; 1 when the model or a file fails, with the message the\n"
         "window's error box would show on standard error and nothing on standard output;\n"
         "2 for bad arguments.\n";
}

}  // namespace lumaq
