// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The presses of lumaq-batch, made through the in-memory window surface with exactly the
// handlers the window calls.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/batch_options.h"
#include "app/interrupt_stop.h"
#include "model/memory_surface.h"
#include "model/model_state.h"
#include "model/run_observer.h"
#include "model/year_hook.h"
#include "study/run_summary.h"

namespace lumaq {

// Starts as the program starts (InitTable, reset), loads options.file as "Load values" does
// (given as its absolute path, which the title then shows), types each of options.sets into
// the table with the reset of an edit (LoadForBatch), then puts the years and trials texts
// into their boxes, presses Run options.presses times and, with options.save, saves as
// "Save values" does (PressForBatch); a --save of "-" is left to the caller. Throws the failure of
// whichever step fails, as the error box would report it. The observer, when given, follows every
// press; when it asks to stop, the press under way ends after its year and no later press or save
// is made.
// The hook, when given, makes each year's rates and applies the ceiling (the good and bad
// years).
void RunBatch(const BatchOptions& options, ModelState& m, MemorySurface& ui,
              RunObserver* observer = nullptr, YearHook* hook = nullptr);

void LoadForBatch(const BatchOptions& options, ModelState& m, MemorySurface& ui);
// Whether every press was made (a stop leaves the later ones out).
bool PressForBatch(const BatchOptions& options, ModelState& m, MemorySurface& ui,
                   RunObserver* observer = nullptr, YearHook* hook = nullptr);

// What made the run: the table as the presses start from it, the --set settings as written,
// the command line and whether the seed was drawn.
Provenance ProvenanceOf(const BatchOptions& options, const TableTexts& table,
                        std::vector<std::string> command_line);

// LoadForBatch with SIGINT and SIGTERM taken into `interrupt`: from the start, or only once the
// table is read when it is typed at a terminal (standard input), where a Ctrl+C ends the program
// as in any reading there.
void LoadTakingInterrupts(const BatchOptions& options, ModelState& m, MemorySurface& ui,
                          std::optional<InterruptStop>& interrupt);

// The full path of the parameter file as the title shows it: "/dev/stdin" for "-".
std::string ParameterFilePath(const BatchOptions& options);

}  // namespace lumaq
