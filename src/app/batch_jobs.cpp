// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/batch_jobs.h"

#include "app/batch_run.h"

namespace lumaq {

namespace {

// The word as a POSIX shell reads it back: as it is when every character is safe, otherwise
// in single quotes.
std::string ShellWord(const std::string& word) {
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
  for (const auto& values : options.sweep.parameters) {
    std::string term = values.front().cells.name + "=";
    for (std::size_t v = 0; v < values.size(); ++v) term += (v ? "," : "") + values[v].text;
    common.push_back("--sweep");
    common.push_back(term);
  }
  std::string out;
  for (std::size_t s = 1; s <= options.sweep.ScenarioCount(); ++s) {
    std::vector<std::string> words = common;
    for (const std::string& word :
         {std::string("--scenario"), std::to_string(s), std::string("--summary"),
          ScenarioSummaryName(options.summary, s), std::string("--"), ParameterFilePath(options)})
      words.push_back(word);
    for (std::size_t w = 0; w < words.size(); ++w) out += (w ? " " : "") + ShellWord(words[w]);
    out += "\n";
  }
  return out;
}

}  // namespace lumaq
