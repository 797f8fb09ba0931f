// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The presses of lumaq-batch, made through the in-memory window surface with exactly the
// handlers the window calls.
#pragma once

#include <string>

#include "app/batch_options.h"
#include "model/memory_surface.h"
#include "model/model_state.h"
#include "model/run_observer.h"

namespace lumaq {

// Starts as the program starts (InitTable, reset), loads options.file as "Load values" does
// (given as its absolute path, which the title then shows), types each of options.sets into
// the table with the reset of an edit (LoadForBatch), then puts the years and trials texts
// into their boxes, presses Run options.presses times and, with options.save, saves as
// "Save values" does (PressForBatch). Throws the failure of whichever step fails, as the error
// box would report it. The observer, when given, follows every press; when it asks to stop, the
// press under way ends after its year and no later press or save is made.
void RunBatch(const BatchOptions& options, ModelState& m, MemorySurface& ui,
              RunObserver* observer = nullptr);

void LoadForBatch(const BatchOptions& options, ModelState& m, MemorySurface& ui);
void PressForBatch(const BatchOptions& options, ModelState& m, MemorySurface& ui,
                   RunObserver* observer = nullptr);

// The full path of the parameter file as the title shows it: "/dev/stdin" for "-".
std::string ParameterFilePath(const BatchOptions& options);

}  // namespace lumaq
