// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// lumaq-batch: the population model without a window. It loads a parameter file, presses Run
// as often as asked and prints the window's texts, so runs can be scripted and, with a seed,
// repeated exactly. Here the command line is read and handed to the command it asks for: a
// single run, a sweep, a search for a tolerable value or a merge of summaries.
#include <unistd.h>  // isatty

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/batch_commands.h"
#include "app/batch_options.h"
#include "app/batch_tolerable.h"
#include "app/command_seed.h"
#include "app/output_paths.h"
#include "app/print_text.h"
#include "lumaq_version.h"
#include "model/decimal_separator.h"
#include "model/draw_counter_choice.h"
#include "model/extended.h"

using lumaq::Print;

int main(int argc, char** argv) {
  lumaq::InitFloatingPoint();
  const std::vector<std::string> args(argv + 1, argv + argc);
  lumaq::BatchOptions options;
  try {
    options = lumaq::ParseBatchOptions(args);
    if (!options.help && !options.version) lumaq::CheckOutputPaths(options);
  } catch (const lumaq::EUsage& e) {
    Print(stderr, "lumaq-batch: " + std::string(e.what()) + "\n" + lumaq::BatchUsage());
    return 2;
  }
  if (options.help || options.version)
    return lumaq::PrintResult(options.help ? lumaq::BatchHelp()
                                           : lumaq::VersionText("lumaq-batch"));
  // A counter forced by LUMAQ_COUNTER that cannot run here: nothing is run rather than a run
  // counted otherwise than asked.
  if (const std::string& refusal = lumaq::CounterChoiceOfEnvironment().Refusal; !refusal.empty()) {
    Print(stderr, "lumaq-batch: " + refusal + "\n");
    return 2;
  }

  if (options.merge_summaries) return lumaq::RunMergeCommand(options);
  if (!options.thresholds.empty() && options.thresholds.back() > 1'000'000)
    Print(stderr, "lumaq-batch: warning: --threshold " + std::to_string(options.thresholds.back()) +
                      " is above 1,000,000, where a trial stops: a trial that passes the cap is "
                      "never below it at the end\n");
  // Without --seed one seed is drawn for the command; press k uses seed + k as with --seed, so
  // the seed said here and recorded in the summary repeats every press.
  if (!options.seed) {
    options.seed = lumaq::CommandSeed();
    options.seed_drawn = true;
    if (!options.quiet && !options.emit_jobs && isatty(STDERR_FILENO))
      Print(stderr, "lumaq-batch: seed " + std::to_string(*options.seed) +
                        " (to repeat this run: --seed " + std::to_string(*options.seed) + ")\n");
  }
  if (options.tolerable) {
    lumaq::SetDecimalSeparator(lumaq::DecimalSeparatorFromLocale());
    return lumaq::RunTolerableCommand(options, std::vector<std::string>(argv, argv + argc));
  }
  if (!options.sweep.parameters.empty()) {
    lumaq::SetDecimalSeparator(lumaq::DecimalSeparatorFromLocale());
    // The jobs call this program as it was called, by its absolute path when given one.
    const std::string program = argc > 0 ? argv[0] : "lumaq-batch";
    return lumaq::RunSweepCommand(
        options,
        program.find('/') == std::string::npos
            ? program
            : std::filesystem::absolute(program).lexically_normal().string(),
        std::vector<std::string>(argv, argv + argc));
  }
  return lumaq::RunSingleCommand(options, std::vector<std::string>(argv, argv + argc));
}
