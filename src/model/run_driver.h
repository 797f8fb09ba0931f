// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Run button: reads the years and trials boxes and runs every year of every trial.
//
// One trial continues from the current population and year, so pressing Run again steps on,
// and the growth sums cover every year since the last reset. Several trials all start from the
// population at the press, count Trials * Years growth values (years not simulated count as
// zero growth) and put that start population back into the table at the end.
//
// The observer may stop a press after any year. A trial of several left unfinished is dropped
// and the press shows the results of the trials completed, as though they had been all the
// trials asked for; one trial simply ends there, as though no more years had been asked for.
#pragma once

#include "model/model_state.h"
#include "model/random_generator.h"
#include "model/run_observer.h"
#include "model/window_surface.h"
#include "model/year_hook.h"
#include "model/yearly_step.h"

namespace lumaq {

// Trials = ParseInteger(NofTrialsBox).
void ReadTrials(ModelState& m, WindowSurface& ui);
// Years = ParseInteger(Runsbox).
void ReadYears(ModelState& m, WindowSurface& ui);

// Seeds the generator from the clock, sets the progress bar's maximum to Trials and shows it,
// then runs the trials and shows their results. Years must be above 0.
// Throws EPropertyError for a negative number of trials (before anything is simulated), and
// whatever a year or a display raises. The observer, when given, is told of the press, each
// trial's start and end and every year, and is asked after each year whether to stop; short of
// a stop it changes nothing of the run. Each year draws with `draws` when given (the benchmarks
// hand in the per-female loops), as the program does otherwise. The hook, when given, sets each
// year's rates and, with the program's draws, may thin the population after them; the press
// gives back the reset's rates at its end.
void RunTrials(ModelState& m, WindowSurface& ui, const Clock& clock,
               RunObserver* observer = nullptr, const YearDraws* draws = nullptr,
               YearHook* hook = nullptr);

// The Run button's handler: reads the trials, clears Extinctions, sets the save-start flag
// (and clears the sums) for two or more trials, reads the years and, when they are above 0,
// runs with the caption "RUNNING". A run that fails puts back the caption "Run" and hides the
// progress bar before the failure goes on to the error box.
// The observer, the draws and the hook are handed on to RunTrials.
void StartBtnClick(ModelState& m, WindowSurface& ui,
                   const Clock& clock = MillisecondsSinceMidnightUtc,
                   RunObserver* observer = nullptr, const YearDraws* draws = nullptr,
                   YearHook* hook = nullptr);

}  // namespace lumaq
