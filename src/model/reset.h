// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reset: rebuilds the model from the parameter table and clears every result.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "model/extended.h"
#include "model/model_state.h"
#include "model/window_surface.h"

namespace lumaq {

// A start population whose total lies outside the 32-bit range: the model would wrap.
struct ETotalOutOfRange : std::runtime_error {
  ETotalOutOfRange() : std::runtime_error("Total of females is out of range") {}
};

// Fills the table's headings and zeros, as at start-up.
void InitTable(WindowSurface& ui);

// Year 1, cleared sums and result boxes, population and rates from the table, start totals
// shown, title from the open dialog's file name. A fault stops it where it arises.
void ResetFromTable(ModelState& m, WindowSurface& ui);

// Pop[0..15] from the population row (cells (1..16, 4)).
void ReadPopulation(ModelState& m, WindowSurface& ui);
void SaveStartPop(ModelState& m);
// Year 1, " 1" in cell (0, 4), then Pop from StartPop.
void RestoreStartPop(ModelState& m, WindowSurface& ui);
// Per-mille death risks and birth chances from the three rate rows.
void DeriveRates(ModelState& m, WindowSurface& ui);

// How DeriveRates forms a rate. A percentage as a fraction: stored as a single, scaled by 0.01
// in extended and stored as a single again.
float PercentFraction(Extended percent);
// The per-mille death risk of the natural and added fractions: survival (1 - added) *
// (1 - natural) in extended, times `survival_factor` (1 in DeriveRates), rounded to even.
std::int32_t DeathRiskOf(float natural, float added, Extended survival_factor = 1);
// The per-mille birth chance of a percentage (a single), times `factor` (1 in DeriveRates).
std::int32_t BirthChanceOf(float percent, Extended factor = 1);

// Sum of Pop[0..15], formed in 64 bits.
std::int64_t TotalFemales(const ModelState& m);
// TotalFemales as a 32-bit total; throws ETotalOutOfRange when it does not fit.
std::int32_t TotalFemales32(const ModelState& m);

// Writes the year counter, " " and Year, into cell (0, kPopulationRow).
void ShowYearCounter(const ModelState& m, WindowSurface& ui);

// The table's click and exit events: a reset, then the title without a file name.
void ValGridExit(ModelState& m, WindowSurface& ui);

}  // namespace lumaq
