// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a run shows after each trial and at its end: the share of the added mortality, the
// population row, the growth since the start and the statistics of the yearly growth.
#pragma once

#include <cstdint>
#include <optional>

#include "model/extended.h"

#include "model/model_state.h"
#include "model/window_surface.h"

namespace lumaq {

// The years simulated since the last reset, Year - 1, wrapping as a 32-bit integer would.
std::int32_t YearsSinceReset(const ModelState& m);

// BCfracLabel: the added mortality as a percentage of the sum of both mortalities, each
// weighted by the females of classes 0 to 14 (the sums A and N stored as singles after each
// class), or "... not available" when A + N is not above 0. Throws EOverflow when a sum leaves
// the single range.
void ShowAddedShare(ModelState& m, WindowSurface& ui);

// Cells (1..16, 4) from Pop[0..15]; 9999 females or more are written ">10k ".
void WritePopulation(const ModelState& m, WindowSurface& ui);

// OverallGrowthBox: (NewTotal / StartTotal - 1) * 100 in extended with "%" for a run of one
// trial from a positive start; "####" otherwise.
void ShowOverallGrowth(const ModelState& m, WindowSurface& ui);

// The statistics of the yearly growth the window shows: the mean GrowthSum / StatCount in
// extended and the sample variance stored as a double, absent for StatCount 1 or less.
// StatCount must not be 0.
struct GrowthStatistics {
  Extended mean;
  std::optional<double> variance;
};
GrowthStatistics YearlyGrowthStatistics(const ModelState& m);

// MeanAnnGrowthBox (GrowthSum / StatCount, "%", or "##" for a StatCount of 0: no growth was
// counted), TrialsRunLbl, Varbox (the sample variance, stored as a double, or "##" for StatCount
// 1 or less) and ExtinctionsBox, repainted at once. TrialsRunLbl reads "T trials of up to Y years
// run." after a press of several trials, "1 trials of N years run." (N years since the reset)
// after one trial.
void ShowRunStats(const ModelState& m, WindowSurface& ui, bool several_trials);
// As above for a press of m.Trials trials: several when m.Trials is above 1.
void ShowRunStats(const ModelState& m, WindowSurface& ui);

}  // namespace lumaq
