// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One simulated year: deaths and ageing, births, the year counter, the new total and the
// year's growth with its running sums.
#pragma once

#include "model/model_state.h"
#include "model/population_draws.h"
#include "model/window_surface.h"
#include "model/year_hook.h"

namespace lumaq {

// NewTotal = TotalFemales. No females: Extinctions + 1 and NewPopBox "extinct"; more than
// 1,000,000: "> 1m " (with its blank); otherwise the total.
void ShowNewTotal(ModelState& m, WindowSurface& ui);

// The year's growth g = (NewTotal / OldTotal - 1) * 100 in extended, stored as a single and
// shown with "%" in YearGrowthBox; with OldTotal 0 or below the box shows "extinct" and g = 0.
// Then GrowthSum += g and GrowthSumSq = g * g + GrowthSumSq, each stored as a single.
// Throws EOverflow when a sum leaves the single range.
void RecordYearGrowth(ModelState& m, WindowSurface& ui);

// The draws of a year: deaths with ageing, then births, each in place on Pop. The program uses
// those of population_draws.h; the tests and benchmarks also hand in per-female loops.
struct YearDraws {
  void (*MortalityAndAgeing)(ModelState& m);
  void (*Births)(ModelState& m);
};

// Simulates one year in place: OldTotal, the draws of MortalityAndAgeing and Births, Year + 1
// with its text in cell (0, 4), ShowNewTotal and RecordYearGrowth. Returns true when the trial
// ends after this year: the total passed 1,000,000 or reached 0.
// Throws ETotalOutOfRange, before any draw, when the year's start total or the calves it can
// have do not fit in 32 bits.
bool YearlyStep(ModelState& m, WindowSurface& ui);
// The same year with the given draws.
bool YearlyStep(ModelState& m, WindowSurface& ui, const YearDraws& draws);
// The same year with the program's draws, next year's deaths counted ahead where that pays.
bool YearlyStep(ModelState& m, WindowSurface& ui, DeathsAhead& ahead);
// The same year, the hook's AfterDraws called after the draws.
bool YearlyStep(ModelState& m, WindowSurface& ui, DeathsAhead& ahead, YearHook& hook);

}  // namespace lumaq
