#include "app/batch_jobs.h"

#include "app/batch_run.h"

namespace lumaq {

namespace {

// The word as a POSIX shell reads it back: as it is when every character is safe, otherwise
// in single quotes; a word with a line break as what printf prints, so that each job stays
// one line. Throws EUsage for a word that ends in a line break, which that output loses.
std::string ShellWord(const std::string& word) {
  if (word.find('\n') != std::string::npos) {
    if (word.back() == '\n')
      throw EUsage("--emit-jobs: \"" + word +
                   "\" ends in a line break, which a job's command line cannot keep");
    // printf's %b reads "\n" as a line break and "\\" as a backslash, and nothing else here.
    std::string escaped;
    for (char c : word)
      escaped += c == '\n'   ? std::string("\\n")
                 : c == '\\' ? std::string("\\\\")
                 : c == '\'' ? std::string("'\\''")
                             : std::string(1, c);
    return "\"$(printf '%b' '" + escaped + "')\"";
  }
  bool safe = !word.empty();
  for (char c : word)
    if (!(std::isalnum(static_cast<unsigned char>(c)) ||
          std::string_view("_./:=,+@%-").find(c) != std::string_view::npos))
      safe = false;
  if (safe) return word;
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string ScenarioSummaryName(const std::optional<std::string>& summary, std::size_t scenario) {
  std::string name = summary.value_or("scenario.json");
  const std::string suffix = "_" + std::to_string(scenario);
  const std::string extension = ".json";
  if (name.size() > extension.size() &&
      name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
    return name.insert(name.size() - extension.size(), suffix);
  return name + suffix;
}

std::string JobLines(const std::string& program, const BatchOptions& options) {
  std::string out;
  EmitJobLines(program, options, [&](const std::string& line) { out += line; });
  return out;
}

void EmitJobLines(const std::string& program, const BatchOptions& options,
                  const std::function<void(const std::string& line)>& line) {
  std::vector<std::string> common = {program,     "--quiet",
                                     "--years",   options.years,
                                     "--trials",  options.trials,
                                     "--presses", std::to_string(options.presses),
                                     "--seed",    std::to_string(options.seed.value())};
  if (options.threshold) {
    common.push_back("--threshold");
    common.push_back(std::to_string(*options.threshold));
  }
  for (const TableSetting& set : options.sets) {
    common.push_back("--set");
    common.push_back(set.cells.name + "=" + set.text);
  }
  // The good and bad years as given, so that every job lives through the same ones.
  const Environment& environment = options.environment;
  const auto add = [&common](const std::string& option, const std::string& value) {
    common.push_back(option);
    common.push_back(value);
  };
  for (const VaryTerm& term : environment.vary) add("--vary", term.cells.name + "=" + term.sd_text);
  if (environment.correlation_text) add("--vary-correlation", *environment.correlation_text);
  for (const CatastropheTerm& type : environment.catastrophes) add("--catastrophe", type.text);
  if (environment.ceiling) add("--ceiling", std::to_string(*environment.ceiling));
  for (const auto& values : options.sweep.parameters) {
    std::string term = values.front().cells.name + "=";
    for (std::size_t v = 0; v < values.size(); ++v) term += (v ? "," : "") + values[v].text;
    common.push_back("--sweep");
    common.push_back(term);
  }
  std::string shared;
  for (std::size_t w = 0; w < common.size(); ++w) shared += (w ? " " : "") + ShellWord(common[w]);
  const std::string file = ShellWord(ParameterFilePath(options));
  for (std::size_t s = 1; s <= options.sweep.ScenarioCount(); ++s)
    line(shared + " --scenario " + std::to_string(s) + " --summary " +
         ShellWord(ScenarioSummaryName(options.summary, s)) + " -- " + file + "\n");
}

}  // namespace lumaq
