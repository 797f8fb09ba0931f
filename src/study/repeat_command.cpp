// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/repeat_command.h"

#include "study/table_setting.h"

namespace lumaq {

namespace {

// The seeds joined by ", ": {7, 42} gives "7, 42", and no seeds give an empty text.
std::string SeedsText(const std::vector<std::uint32_t>& seeds) {
  std::string text;
  for (const std::uint32_t seed : seeds) text += (text.empty() ? "" : ", ") + std::to_string(seed);
  return text;
}

}  // namespace

RepeatCommand RepeatCommandOf(const LastRun& run, const std::optional<TableTexts>& file_table) {
  RepeatCommand command;
  const std::string press = "--trials " + std::to_string(run.record.trials) + " --years " +
                            std::to_string(run.record.years);
  if (run.seeds.size() > 1) {
    // lumaq-batch seeds press k from the first seed + k - 1; the window's presses took theirs
    // from the clock.
    command.why_not = "This run joins " + std::to_string(run.seeds.size()) +
                      " presses of one trial, each seeded from the clock (seeds " +
                      SeedsText(run.seeds) +
                      "); lumaq-batch seeds its presses one after another, so no one command "
                      "repeats them all.";
    return command;
  }
  // With no seed recorded, the --seed option is left out of both the message and the command.
  const std::string seed = run.seeds.empty() ? "" : std::to_string(run.seeds.front());
  // Without a saved file, or with a file that no longer loads, there is no table to compare the
  // cells against, so the message gives the command to use once the table is saved.
  if (run.file.empty() || !file_table) {
    command.why_not =
        std::string(run.file.empty() ? "The table was typed in the window and not saved"
                                     : "The table file no longer loads") +
        ": save the table as it is shown here, and lumaq-batch " + press +
        (seed.empty() ? "" : " --seed " + seed) + " FILE repeats the run from that file.";
    return command;
  }
  command.arguments = {"lumaq-batch", "--trials", std::to_string(run.record.trials), "--years",
                       std::to_string(run.record.years)};
  if (!seed.empty()) command.arguments.insert(command.arguments.end(), {"--seed", seed});
  // file_table must have at least the run table's rows and columns. Each differing cell becomes
  // "--set ROW:COLUMN=TEXT", with ROW from TableRowNames and COLUMN 0-based: column 3 typed as
  // "0.4" gives "--set NAME:3=0.4".
  const auto rows = TableRowNames();
  for (std::size_t r = 0; r < run.table.size(); ++r)
    for (std::size_t c = 0; c < run.table[r].size(); ++c)
      if (run.table[r][c] != (*file_table)[r][c])
        command.arguments.insert(
            command.arguments.end(),
            {"--set", std::string(rows[r]) + ":" + std::to_string(c) + "=" + run.table[r][c]});
  // The file comes last, after every option.
  command.arguments.push_back(run.file);
  return command;
}

}  // namespace lumaq
