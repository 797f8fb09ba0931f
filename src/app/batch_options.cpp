// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/batch_options.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <string_view>
#include <tuple>

#include "app/batch_option_table.h"
#include "charts/chart_format.h"
#include "study/red_list.h"

namespace lumaq {

namespace {

// The name as the user spelled it: "--years" of "--years=5", "-h" of "-h".
std::string Spelled(const char* arg) {
  const char* equals = std::strchr(arg, '=');
  return equals ? std::string(arg, equals) : std::string(arg);
}

// The rules of the options given (`given`: their long names), in the table's order; throws
// EUsage with the first broken.
void CheckRules(const std::set<std::string>& given, const BatchOptionEntry& entry) {
  const auto is_given = [&given](const std::string& names) {
    std::size_t start = 0;  // "a+b": each of them
    for (std::size_t plus; (plus = names.find('+', start)) != std::string::npos; start = plus + 1)
      if (!given.contains(names.substr(start, plus - start))) return false;
    return given.contains(names.substr(start));
  };
  for (const BatchOptionRule& rule : entry.rules) {
    const std::vector<std::string> names = RuleNames(rule);
    if (rule.kind == BatchOptionRule::Kind::kNeeds) {
      if (std::none_of(names.begin(), names.end(), is_given))
        throw EUsage(RuleMessage(entry.name, rule, names.front()));
    } else {
      for (const std::string& other : names)
        if (given.contains(other)) throw EUsage(RuleMessage(entry.name, rule, other));
    }
  }
}

// The options of --tolerable and --sweep and those that only go with them are checked first, as
// what they say of the command matters most; then the rest in the table's order.
void CheckRules(const std::set<std::string>& given) {
  static constexpr std::string_view kFirst[] = {
      "max-risk",  "within", "between",   "tolerance", "tolerable", "slurm-array",
      "sweep-csv", "jobs",   "emit-jobs", "scenario",  "sweep",     "generation-length"};
  const auto first = [](std::string_view name) {
    return std::find(std::begin(kFirst), std::end(kFirst), name) != std::end(kFirst);
  };
  const auto table = BatchOptionTable();
  for (std::string_view name : kFirst)
    for (const BatchOptionEntry& entry : table)
      if (entry.name == name && given.contains(entry.name)) CheckRules(given, entry);
  for (const BatchOptionEntry& entry : table)
    if (!first(entry.name) && given.contains(entry.name)) CheckRules(given, entry);
}

// What the rules of the table cannot say: the values that go with --sweep.
void CheckSweepValues(const BatchOptions& options) {
  if (options.sweep.parameters.empty()) return;
  const std::size_t count = options.sweep.ScenarioCount();
  if (count > kMaxScenarios)
    throw EUsage("--sweep: " + std::to_string(count) + " scenarios; a sweep has at most " +
                 std::to_string(kMaxScenarios));
  if (options.scenario && *options.scenario > count)
    throw EUsage("--scenario " + std::to_string(*options.scenario) + ": the sweep has " +
                 std::to_string(count) + " scenarios");
  if (options.emit_jobs && (options.scenario || options.sweep_csv || options.summary == "-"))
    throw EUsage(
        "--emit-jobs only prints the jobs (without --scenario, --sweep-csv or --summary -); "
        "merge their summaries with --merge-summaries");
}

// --tolerable runs evaluations of its own: one press each, for --within years.
void CheckTolerableValues(const BatchOptions& options) {
  if (!options.tolerable) return;
  if (options.years != "1")
    throw EUsage("--tolerable runs every evaluation for --within years; leave out --years");
  if (options.presses != 1)
    throw EUsage("--tolerable makes one press per evaluation; leave out --presses");
}

// --red-list reads the run at 100 years, so the run must last that long.
void CheckRedListValues(const BatchOptions& options) {
  if (!options.red_list) return;
  const std::string& years = options.years;
  const bool whole = !years.empty() && years.size() <= 10 &&
                     years.find_first_not_of("0123456789") == std::string::npos;
  if (!whole || std::stoull(years) < static_cast<unsigned long long>(kRedListYears))
    throw EUsage("--red-list needs --years " + std::to_string(kRedListYears) +
                 " or more: criterion E's longest horizon is " + std::to_string(kRedListYears) +
                 " years");
  if (options.presses == 0) throw EUsage("--red-list needs at least one press");
}

// --dpi sizes PNG chart files, so one must be asked for; a PNG may not grow past what can be
// drawn in memory.
void CheckChartSizeOptions(const BatchOptions& options) {
  const std::optional<std::string> charts[] = {options.plot_trajectories, options.plot_risk,
                                               options.plot_sweep};
  if (!options.dpi) return;
  const bool png = std::any_of(std::begin(charts), std::end(charts), [](const auto& chart) {
    return chart && ChartFormatForPath(*chart) == ChartFormat::kPng;
  });
  if (!png)
    throw EUsage(
        "--dpi sets the resolution of PNG charts: it needs --plot-trajectories, --plot-risk or "
        "--plot-sweep with a .png file");
  ChartFileSize size;
  if (options.plot_size) std::tie(size.width, size.height) = *options.plot_size;
  size.dpi = options.dpi;
  if (size.PngWidth() > kPngSideMax || size.PngHeight() > kPngSideMax)
    throw EUsage("--dpi " + std::to_string(*options.dpi) + " at " + std::to_string(size.width) +
                 "x" + std::to_string(size.height) + " makes a PNG of " +
                 std::to_string(size.PngWidth()) + " x " + std::to_string(size.PngHeight()) +
                 " pixels; a side may have at most " + std::to_string(kPngSideMax));
}

}  // namespace

BatchOptions ParseBatchOptions(const std::vector<std::string>& args) {
  const auto table = BatchOptionTable();
  std::vector<option> long_options;
  std::string short_options = "-:";  // non-options in place, ':' for a missing value
  for (std::size_t i = 0; i < table.size(); ++i) {
    // val: 256 + the entry, so that no long option is mistaken for a letter.
    long_options.push_back({table[i].name, table[i].value ? required_argument : no_argument,
                            nullptr, 256 + static_cast<int>(i)});
    if (table[i].short_name) {
      short_options += table[i].short_name;
      if (table[i].value) short_options += ':';
    }
  }
  long_options.push_back({nullptr, 0, nullptr, 0});

  // getopt_long wants writable strings; the program's name comes first.
  std::vector<std::string> words = {"lumaq-batch"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  BatchOptions options;
  std::vector<std::string> files;
  std::set<std::string> given;  // the long names of the options given
  opterr = 0;                   // the messages below name the option instead
  optind = 0;                   // start afresh, also when parsed before
  for (;;) {
    int index = -1;
    const int code =
        getopt_long(argc, argv.data(), short_options.c_str(), long_options.data(), &index);
    if (code == -1) break;
    // The argument just read (for a value in the next argument, the one before it).
    const char* current = argv[std::max(1, optind - 1)];
    if (code == 1) {
      files.emplace_back(optarg);
      continue;
    }
    if (code == '?' || code == ':') {
      std::string spelled = Spelled(current);
      if (optopt > 0 && optopt < 256 && std::strncmp(current, "--", 2) != 0)
        spelled = std::string("-") + static_cast<char>(optopt);
      if (code == ':') throw EUsage(spelled + " needs a value");
      if (optopt >= 256 && std::strchr(current, '=') != nullptr)
        throw EUsage(spelled + " takes no value");
      throw EUsage("unknown option " + spelled);
    }
    const BatchOptionEntry* term = nullptr;
    if (code >= 256) {
      term = &table[static_cast<std::size_t>(code - 256)];
      // No abbreviations: a script's "--tri" must not change meaning when options are added.
      // The option is the argument before its value when the value came separately.
      const char* arg =
          term->value && optarg == argv[optind - 1] ? argv[optind - 2] : argv[optind - 1];
      const std::string spelled = Spelled(arg);
      if (spelled != std::string("--") + term->name) throw EUsage("unknown option " + spelled);
    } else {
      for (const BatchOptionEntry& entry : table)
        if (entry.short_name == code) term = &entry;
    }
    term->apply(options, term->value ? std::string(optarg) : std::string());
    given.insert(term->name);
  }
  // After "--" everything is a FILE.
  for (int i = optind; i < argc; ++i) files.emplace_back(argv[i]);

  if (options.help || options.version) return options;
  if (options.merge_summaries) {
    if (files.empty()) throw EUsage("--merge-summaries needs the summary files to merge");
    for (const BatchOptionEntry& entry : BatchOptionTable())
      if (std::string_view(entry.name) == "merge-summaries") CheckRules(given, entry);
    options.summaries = files;
    return options;
  }
  CheckRules(given);
  CheckTolerableValues(options);
  CheckSweepValues(options);
  CheckRedListValues(options);
  if (files.empty()) throw EUsage("no parameter file given");
  if (files.size() > 1) throw EUsage("more than one parameter file given");
  if (files[0].empty()) throw EUsage("the parameter file name is empty");
  options.file = files[0];
  CheckChartSizeOptions(options);
  if (options.emit_jobs && options.file == "-")
    throw EUsage("--emit-jobs needs a parameter file that every job can read, not -");
  if (options.analyze && options.json && !options.summary)
    throw EUsage("--analyze with --json: the analysis goes into --summary");
  const Environment& environment = options.environment;
  const auto swept = [&options](SettingKind kind) {
    for (const auto& values : options.sweep.parameters)
      if (values.front().cells.kind == kind) return true;
    return false;
  };
  if ((environment.correlation_text || swept(SettingKind::kCorrelation)) &&
      environment.vary.empty() && !swept(SettingKind::kVary))
    throw EUsage("--vary-correlation couples the variation of --vary: it needs --vary");
  if (options.years_csv && environment.vary.empty() && environment.catastrophes.empty())
    throw EUsage("--years-csv writes the draws of --vary or --catastrophe: it needs one of them");
  if (options.summary == "-" && options.json)
    throw EUsage("--summary - and --json both want standard output");
  // Standard output takes one thing.
  std::vector<std::string> to_stdout;
  for (const auto& [wanted, name] :
       {std::pair{options.summary == "-", "--summary -"},
        std::pair{options.sweep_csv == "-", "--sweep-csv -"},
        std::pair{options.save == "-", "--save -"}, std::pair{options.json, "--json"}})
    if (wanted) to_stdout.push_back(name);
  if (to_stdout.size() > 1)
    throw EUsage(to_stdout[0] + " and " + to_stdout[1] + " both want standard output");
  return options;
}

std::string BatchUsage() {
  return "usage: lumaq-batch [OPTION]... FILE.lmq\n"
         "Try 'lumaq-batch --help' for more information.\n";
}

std::string BatchHelp() {
  std::string help =
      "Usage: lumaq-batch [OPTION]... FILE.lmq\n"
      "\n"
      "Runs the Selkarn population model without a window: starts as the program starts,\n"
      "loads FILE.lmq exactly as \"Load values\" does (which resets the model from it),\n"
      "puts Y and T into the years and trials boxes and presses Run K times.\n"
      "FILE.lmq may be - for standard input.\n"
      "\n"
      "Options:\n";
  constexpr std::size_t kColumn = 16;  // where the help texts start
  for (const BatchOptionEntry& term : BatchOptionTable()) {
    std::string spelled =
        std::string("  ") +
        (term.short_name ? std::string("-") + term.short_name + ", " : std::string()) + "--" +
        term.name + (term.value ? std::string(" ") + term.value : "");
    std::string indent = spelled.size() + 2 <= kColumn ? std::string(kColumn - spelled.size(), ' ')
                                                       : "\n" + std::string(kColumn, ' ');
    help += spelled + indent;
    const std::string text = term.help;
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find('\n', start);
      if (start > 0) help += std::string(kColumn, ' ');
      help += text.substr(start, end - start + 1);
      start = end + 1;
    }
  }
  help +=
      "\n"
      "Without --json a readable summary of the results and the table is printed.\n"
      "Real numbers use the decimal separator of the locale (LC_NUMERIC), \".\" when none.\n"
      "\n"
      "Exit status: 0 on success; 1 when the model or a file fails, with the message the\n"
      "window's error box would show on standard error and nothing on standard output;\n"
      "2 for bad arguments; 130 when interrupted (SIGINT, Ctrl+C): the press under way\n"
      "ends after its current year as though its completed trials (or, with one trial,\n"
      "its years so far) were all it was asked for, no further press or --save is made,\n"
      "and the results are printed.\n"
      "A sweep so interrupted prints and writes the scenarios finished by then. SIGTERM\n"
      "does the same with status 143. A study output (--summary, the CSVs, charts and\n"
      "report) that fails is named on standard error (\"lumaq-batch: FILE: message\") and\n"
      "the others are still written; an output that would replace the parameter file, a\n"
      "summary to merge or another output is refused (status 2) before anything runs.\n";
  return help;
}

}  // namespace lumaq
