// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/batch_jobs.h"

#include "app/batch_run.h"
#include "study/plain_number.h"
#include "study/shell_quote.h"

namespace lumaq {

std::string ShellWord(const std::string& word) {
  if (word.find('\n') != std::string::npos) {
    // Command substitution drops trailing line breaks, so a final one could not come back; the
    // word is refused rather than silently shortened.
    if (word.back() == '\n')
      throw EUsage("--emit-jobs: \"" + word +
                   "\" ends in a line break, which a job's command line cannot keep");
    // printf's %b reads "\n" as a line break and "\\" as a backslash, and nothing else here.
    std::string escaped;
    // Example: a'b, a line break, c becomes a'\''b\nc. Here '\'' closes the quotes, adds an
    // apostrophe and reopens them, and a doubled backslash comes back from %b as one.
    for (char c : word)
      escaped += c == '\n'   ? std::string("\\n")
                 : c == '\\' ? std::string("\\\\")
                 : c == '\'' ? std::string("'\\''")
                             : std::string(1, c);
    // The double quotes keep a word with spaces as one argument after the substitution.
    return "\"$(printf '%b' '" + escaped + "')\"";
  }
  return ShellQuote(word);
}

std::string ScenarioSummaryName(const std::optional<std::string>& summary, std::size_t scenario) {
  std::string name = summary.value_or("scenario.json");
  const std::string suffix = "_" + std::to_string(scenario);
  const std::string extension = ".json";
  // ".json" counts only when something comes before it, so a name of just ".json" gives ".json_3";
  // with no summary the name is "scenario_3.json".
  if (name.size() > extension.size() &&
      name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
    return name.insert(name.size() - extension.size(), suffix);
  return name + suffix;
}

namespace {

// The words every job shares, the program first, up to the scenario.
std::vector<std::string> CommonWords(const std::string& program, const BatchOptions& options) {
  // Years and trials go as the texts given, so each job reads the same boxes. seed.value() throws
  // unless a seed is set, which main does by drawing one when --seed is absent.
  std::vector<std::string> common = {program,     "--quiet",
                                     "--years",   options.years,
                                     "--trials",  options.trials,
                                     "--presses", std::to_string(options.presses),
                                     "--seed",    std::to_string(options.seed.value())};
  const auto add = [&common](const std::string& option, const std::string& value) {
    common.push_back(option);
    common.push_back(value);
  };
  if (options.threshold) {
    // The first threshold as given first, so that a job's is the sweep's.
    std::string thresholds = std::to_string(*options.threshold);
    for (const std::int64_t t : options.thresholds)
      if (t != *options.threshold) thresholds += "," + std::to_string(t);
    add("--threshold", thresholds);
  }
  if (options.decline) add("--decline", PlainNumber(*options.decline));
  for (const TableSetting& set : options.sets) add("--set", set.cells.name + "=" + set.text);
  // The good and bad years as given, so that every job lives through the same ones.
  const Environment& environment = options.environment;
  // These are the texts as typed, so each job parses them just as this run did.
  for (const VaryTerm& term : environment.vary) add("--vary", term.cells.name + "=" + term.sd_text);
  if (environment.correlation_text) add("--vary-correlation", *environment.correlation_text);
  for (const CatastropheTerm& type : environment.catastrophes) add("--catastrophe", type.text);
  if (environment.ceiling) add("--ceiling", std::to_string(*environment.ceiling));
  // Each job gets the whole sweep as ROW:CLASSES=V1,V2,... and its own --scenario picking one
  // point, so the numbering matches this run's.
  for (const auto& values : options.sweep.parameters) {
    std::string term = values.front().cells.name + "=";
    for (std::size_t v = 0; v < values.size(); ++v) term += (v ? "," : "") + values[v].text;
    add("--sweep", term);
  }
  return common;
}

std::string Line(const std::vector<std::string>& words) {
  std::string out;
  for (std::size_t w = 0; w < words.size(); ++w) out += (w ? " " : "") + ShellWord(words[w]);
  return out;
}

}  // namespace

std::string JobLines(const std::string& program, const BatchOptions& options) {
  std::string out;
  EmitJobLines(program, options, [&](const std::string& line) { out += line; });
  return out;
}

void EmitJobLines(const std::string& program, const BatchOptions& options,
                  const std::function<void(const std::string& line)>& line) {
  // The shared words and the file are quoted once and reused for every scenario line.
  const std::string shared = Line(CommonWords(program, options));
  const std::string file = ShellWord(ParameterFilePath(options));
  for (std::size_t s = 1; s <= options.sweep.ScenarioCount(); ++s)
    line(shared + " --scenario " + std::to_string(s) + " --summary " +
         ShellWord(ScenarioSummaryName(options.summary, s)) + " -- " + file + "\n");
}

std::string SlurmArrayScript(const std::string& program, const BatchOptions& options) {
  const std::size_t count = options.sweep.ScenarioCount();
  // The summary's name around the task's number: out_"$SLURM_ARRAY_TASK_ID".json.
  const std::string name = ScenarioSummaryName(options.summary, 0);
  const std::size_t at = name.rfind("_0");
  const std::string summary = ShellWord(name.substr(0, at + 1)) + "\"$SLURM_ARRAY_TASK_ID\"" +
                              (at + 2 < name.size() ? ShellWord(name.substr(at + 2)) : "");
  // MergeCommand ends in a line break, so the first #SBATCH line starts on its own line. Standard
  // output is discarded, and the results stay in the summary file.
  std::string out =
      "#!/bin/sh\n"
      "# The sweep as a Slurm job array, one task per scenario, each with the same seeds.\n"
      "# Submit it from the folder the summaries should go to: sbatch --wait " +
      ShellWord(*options.slurm_array) +
      "\n"
      "# then merge them: " +
      MergeCommand(program, options) +
      "#SBATCH --job-name=lumaq-sweep\n"
      "#SBATCH --array=1-" +
      std::to_string(count) +
      "\n"
      "#SBATCH --ntasks=1\n"
      "#SBATCH --cpus-per-task=1\n" +
      "exec " + Line(CommonWords(program, options)) +
      " --scenario \"$SLURM_ARRAY_TASK_ID\" --summary " + summary + " -- " +
      ShellWord(ParameterFilePath(options)) + " > /dev/null\n";
  return out;
}

std::string MergeCommand(const std::string& program, const BatchOptions& options) {
  std::string csv = options.summary.value_or("scenario.json");
  // ".json" is cut only when something comes before it, as ScenarioSummaryName does: "run.json"
  // and "run" both give "run.csv", and no summary gives "scenario.csv".
  if (csv.size() > 5 && csv.compare(csv.size() - 5, 5, ".json") == 0) csv.resize(csv.size() - 5);
  std::vector<std::string> words = {program, "--merge-summaries", csv + ".csv"};
  // The summaries are listed in scenario order, 1 to N, under the names the jobs were given.
  for (std::size_t s = 1; s <= options.sweep.ScenarioCount(); ++s)
    words.push_back(ScenarioSummaryName(options.summary, s));
  return Line(words) + "\n";
}

}  // namespace lumaq
