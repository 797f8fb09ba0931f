// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/batch_run.h"

#include <unistd.h>  // isatty

#include <filesystem>
#include <string>

#include "model/random_generator.h"
#include "model/reset.h"
#include "model/run_driver.h"
#include "params/param_commands.h"
#include "study/table_setting.h"

namespace lumaq {

namespace {

// The full path a file dialog would return for the name.
std::string FullPath(const std::string& name) {
  // absolute resolves against the working directory, and lexically_normal drops "." and ".." by
  // the text alone. In /w, "./a/../b.lmq" becomes "/w/b.lmq".
  return std::filesystem::absolute(name).lexically_normal().string();
}

}  // namespace

Provenance ProvenanceOf(const BatchOptions& options, const TableTexts& table,
                        std::vector<std::string> command_line) {
  Provenance provenance;
  provenance.table = table;
  for (const TableSetting& set : options.sets)
    provenance.sets.push_back(set.cells.name + "=" + set.text);
  provenance.command_line = std::move(command_line);
  provenance.seed_drawn = options.seed_drawn;
  return provenance;
}

std::string ParameterFilePath(const BatchOptions& options) {
  return options.file == "-" ? "/dev/stdin" : FullPath(options.file);
}

// The table is initialised and reset before the dialog is scripted, and the dialog is scripted
// before the click that opens it. The settings come after the load so that they override the file,
// applied in order.
void LoadForBatch(const BatchOptions& options, ModelState& m, MemorySurface& ui) {
  InitTable(ui);
  ResetFromTable(m, ui);
  ui.ScriptDialog(FileDialog::OpenLumaqFileDialog, ParameterFilePath(options));
  LoadBtnClick(m, ui);
  for (const TableSetting& setting : options.sets) ApplySetting(setting, m, ui);
}

void LoadTakingInterrupts(const BatchOptions& options, ModelState& m, MemorySurface& ui,
                          std::optional<InterruptStop>& interrupt) {
  // At a terminal, the interrupt handler is taken only after the table is read, so Ctrl+C while
  // typing ends the program; otherwise it is taken before the load.
  const bool typed = options.file == "-" && isatty(STDIN_FILENO);
  if (!typed) interrupt.emplace();
  LoadForBatch(options, m, ui);
  if (typed) interrupt.emplace();
}

bool PressForBatch(const BatchOptions& options, ModelState& m, MemorySurface& ui,
                   RunObserver* observer, YearHook* hook) {
  // Both texts are set once, before any press; each press reads them from the boxes.
  ui.SetText(Control::Runsbox, options.years);
  ui.SetText(Control::NofTrialsBox, options.trials);
  // A stop ends the press under way after its year, and leaves out the presses and the save
  // after it.
  const auto stopped = [observer] { return observer && observer->StopRequested(); };
  for (std::uint32_t press = 0; press < options.presses; ++press) {
    if (stopped()) return false;
    if (options.seed) {
      // The addition wraps, so seed 4294967295 gives press 1 the seed 0.
      const std::uint32_t seed = *options.seed + press;  // modulo 2^32
      StartBtnClick(
          m, ui, [seed] { return seed; }, observer, nullptr, hook);
    } else {
      // Without a seed, each press draws its own seed from the clock function that is passed in.
      StartBtnClick(m, ui, MillisecondsSinceMidnightUtc, observer, nullptr, hook);
    }
  }
  // A stop during the last press still counts every press as made, but it skips the save.
  if (stopped()) return true;
  // "-" is standard output, which the caller writes.
  if (options.save && *options.save != "-") {
    ui.ScriptDialog(FileDialog::SaveLumaqFileDialog, FullPath(*options.save));
    SaveBtnClick(ui);
  }
  return true;
}

void RunBatch(const BatchOptions& options, ModelState& m, MemorySurface& ui, RunObserver* observer,
              YearHook* hook) {
  LoadForBatch(options, m, ui);
  // The result of PressForBatch is dropped, so RunBatch does not report a stop.
  PressForBatch(options, m, ui, observer, hook);
}

}  // namespace lumaq
