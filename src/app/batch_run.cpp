// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/batch_run.h"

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
  return std::filesystem::absolute(name).lexically_normal().string();
}

}  // namespace

std::string ParameterFilePath(const BatchOptions& options) {
  return options.file == "-" ? "/dev/stdin" : FullPath(options.file);
}

void LoadForBatch(const BatchOptions& options, ModelState& m, MemorySurface& ui) {
  InitTable(ui);
  ResetFromTable(m, ui);
  ui.ScriptDialog(FileDialog::OpenLumaqFileDialog, ParameterFilePath(options));
  LoadBtnClick(m, ui);
  for (const TableSetting& setting : options.sets) ApplySetting(setting, m, ui);
}

void PressForBatch(const BatchOptions& options, ModelState& m, MemorySurface& ui,
                   RunObserver* observer) {
  ui.SetText(Control::Runsbox, options.years);
  ui.SetText(Control::NofTrialsBox, options.trials);
  // A stop ends the press under way after its year, and leaves out the presses and the save
  // after it.
  const auto stopped = [observer] { return observer && observer->StopRequested(); };
  for (std::uint32_t press = 0; press < options.presses; ++press) {
    if (stopped()) return;
    if (options.seed) {
      const std::uint32_t seed = *options.seed + press;  // modulo 2^32
      StartBtnClick(
          m, ui, [seed] { return seed; }, observer);
    } else {
      StartBtnClick(m, ui, MillisecondsSinceMidnightUtc, observer);
    }
  }
  if (stopped()) return;
  if (options.save) {
    ui.ScriptDialog(FileDialog::SaveLumaqFileDialog, FullPath(*options.save));
    SaveBtnClick(ui);
  }
}

void RunBatch(const BatchOptions& options, ModelState& m, MemorySurface& ui,
              RunObserver* observer) {
  LoadForBatch(options, m, ui);
  PressForBatch(options, m, ui, observer);
}

}  // namespace lumaq
