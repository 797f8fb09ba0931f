// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/batch_completion.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch_option_table.h"
#include "study/table_setting.h"

namespace lumaq {

namespace {

// The options' spellings as a case pattern ("--save|-s").
std::string Pattern(const BatchOptionEntry& entry) {
  // A short name of 0 means none: "jobs" with 'j' gives "--jobs|-j", while "save" gives just
  // "--save".
  std::string pattern = std::string("--") + entry.name;
  if (entry.short_name) pattern += std::string("|-") + entry.short_name;
  return pattern;
}

// The separator goes only between words, so an empty list gives an empty string.
std::string Join(const std::vector<std::string>& words, std::string_view between) {
  std::string joined;
  for (const std::string& word : words) {
    if (!joined.empty()) joined += between;
    joined += word;
  }
  return joined;
}

}  // namespace

std::string BatchBashCompletion() {
  std::vector<std::string> options;
  std::vector<std::string> texts;                         // options whose value is typed
  // The sorted keys give the file arms the same order on every build. Options with equal
  // extensions share one arm, and the empty key calls the helper with no extension, which offers
  // any file.
  std::map<std::string, std::vector<std::string>> files;  // extensions -> options
  std::vector<std::string> cells;
  for (const BatchOptionEntry& entry : BatchOptionTable()) {
    options.push_back(std::string("--") + entry.name);
    if (entry.short_name) options.push_back(std::string("-") + entry.short_name);
    // An option without a value placeholder takes no following word, so it gets no case arm.
    if (!entry.value) continue;
    switch (entry.kind) {
      case BatchValueKind::kText:
        texts.push_back(Pattern(entry));
        break;
      case BatchValueKind::kFile:
        files[entry.extensions ? entry.extensions : ""].push_back(Pattern(entry));
        break;
      case BatchValueKind::kTableCells:
        cells.push_back(Pattern(entry));
        break;
    }
  }
  std::vector<std::string> rows;
  // Each row name ends in ":" because CLASSES follows it; the arm's "nospace" keeps bash from
  // adding a space.
  for (std::string_view row : TableRowNames()) rows.push_back(std::string(row) + ":");

  // Bash splits "--name=value" at "=", so the script steps back over a lone "=" word to find the
  // option it belongs to.
  std::string script =
      "# bash completion of lumaq-batch                          -*- shell-script -*-\n"
      "# Written from the program's option table when it is built.\n"
      "\n"
      "# Folders, and the files ending in one of the extensions given (any file without).\n"
      "_lumaq_batch_files() {\n"
      "  local cur=$1 extension IFS=$'\\n'\n"
      "  shift\n"
      "  compopt -o filenames 2>/dev/null\n"
      "  if (($# == 0)); then\n"
      "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
      "    return\n"
      "  fi\n"
      "  COMPREPLY=($(compgen -d -- \"$cur\"))\n"
      "  for extension; do\n"
      "    COMPREPLY+=($(compgen -f -X \"!*.$extension\" -- \"$cur\"))\n"
      "  done\n"
      "}\n"
      "\n"
      "_lumaq_batch() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev= i=$((COMP_CWORD - 1))\n"
      "  # \"--name=value\": bash splits the word at \"=\".\n"
      "  if [[ $cur == = ]]; then\n"
      "    cur=\n"
      "  elif ((i > 0)) && [[ ${COMP_WORDS[i]} == = ]]; then\n"
      "    i=$((i - 1))\n"
      "  fi\n"
      "  ((i > 0)) && prev=${COMP_WORDS[i]}\n"
      "  COMPREPLY=()\n"
      "  case $prev in\n";
  // The extensions go unquoted, so "svg png pdf" reaches the helper as three arguments, one filter
  // each.
  for (const auto& [extensions, names] : files)
    script += "    " + Join(names, "|") + ")\n      _lumaq_batch_files \"$cur\" " + extensions +
              "\n      return ;;\n";
  // Skipped when empty, because a case arm needs a pattern.
  if (!cells.empty())
    script += "    " + Join(cells, "|") + ")\n      COMPREPLY=($(compgen -W \"" + Join(rows, " ") +
              "\" -- \"$cur\"))\n      compopt -o nospace 2>/dev/null\n      return ;;\n";
  // A text or number option returns with COMPREPLY empty, so nothing is offered.
  if (!texts.empty()) script += "    " + Join(texts, "|") + ")\n      return ;;\n";
  // Reached only when no option arm matched: a word starting with "-" is completed from every
  // option spelling, and any other word as a FILE.
  script +=
      "  esac\n"
      "  if [[ $cur == -* ]]; then\n"
      "    COMPREPLY=($(compgen -W \"" +
      Join(options, " ") +
      "\" -- \"$cur\"))\n"
      "    return\n"
      "  fi\n"
      "  # The FILEs: parameter files, or the summaries that --merge-summaries gathers.\n"
      "  local word\n"
      "  for word in \"${COMP_WORDS[@]}\"; do\n"
      "    if [[ $word == --merge-summaries ]]; then\n"
      "      _lumaq_batch_files \"$cur\" json\n"
      "      return\n"
      "    fi\n"
      "  done\n"
      "  _lumaq_batch_files \"$cur\" lmq\n"
      "}\n"
      "complete -F _lumaq_batch lumaq-batch\n";
  return script;
}

}  // namespace lumaq
