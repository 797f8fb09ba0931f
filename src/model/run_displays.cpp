// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/run_displays.h"

#include <cstdint>
#include <optional>
#include <string>

#include "model/extended.h"
#include "model/number_text.h"

namespace lumaq {

// The subtraction is done unsigned, so the lowest int32 Year wraps instead of overflowing. Year 5
// gives 4, and Year 1 gives 0.
std::int32_t YearsSinceReset(const ModelState& m) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(m.Year) - 1u);
}

// Example: an added sum of 30 and a natural sum of 90 give 100 × 30 / 120 = 25%. An empty
// population or all-zero rates leave both sums at 0, and the label then reads not available.
void ShowAddedShare(ModelState& m, WindowSurface& ui) {
  float added = 0;
  float natural = 0;
  // The oldest class is left out: it dies whatever its rates.
  for (int a = 0; a < kAgeClasses - 1; ++a) {
    added = StoreSingle(Add(added, Mul(m.Pop[a], m.AddedMort[a])));
    natural = StoreSingle(Add(natural, Mul(m.Pop[a], m.NaturalMort[a])));
  }
  const Extended both = Add(added, natural);
  if (both > 0) {
    const Extended share = Div(Mul(100, added), both);
    ui.SetText(Control::BCfracLabel,
               "Added mortality as % of total mortality as at start of year " +
                   FormatInteger(m.Year) + " = " + FormatGeneral3(share) + "%");
  } else {
    ui.SetText(Control::BCfracLabel, "Added mortality as % of total not available");
  }
}

// The threshold is inclusive: 9999 itself already shows as ">10k ".
void WritePopulation(const ModelState& m, WindowSurface& ui) {
  for (int c = 1; c <= kAgeClasses; ++c) {
    const std::int32_t females = m.Pop[c - 1];
    ui.SetCell(c, kPopulationRow, females >= 9999 ? ">10k " : FormatInteger(females));
  }
}

// A start of 200 females and a new total of 250 give a ratio of 1.25, shown as 25%. With two or
// more trials, or a start total of 0 or below, the box shows ####.
void ShowOverallGrowth(const ModelState& m, WindowSurface& ui) {
  if (m.StartTotal > 0 && m.Trials < 2) {
    const Extended ratio = Div(static_cast<Extended>(m.NewTotal), m.StartTotal);
    ui.SetText(Control::OverallGrowthBox, FormatGeneral3(Mul(Sub(ratio, 1), 100)) + "%");
  } else {
    ui.SetText(Control::OverallGrowthBox, "####");
  }
}

GrowthStatistics YearlyGrowthStatistics(const ModelState& m) {
  // Any 64-bit count below 2^63 converts to extended exactly.
  const Extended count = static_cast<Extended>(m.StatCount);
  GrowthStatistics stats{Div(m.GrowthSum, count), std::nullopt};
  // The sample variance is (sum of squares - sum² / n) / (n - 1). Yearly growths 2 and 4 give sum
  // 6, squares 20, mean 3 and variance (20 - 18) / 1 = 2.
  if (m.StatCount > 1) {
    const Extended squares_of_mean = Div(Mul(m.GrowthSum, m.GrowthSum), count);
    stats.variance = StoreDouble(Div(Sub(m.GrowthSumSq, squares_of_mean), Sub(count, 1)));
  }
  return stats;
}

void ShowRunStats(const ModelState& m, WindowSurface& ui) { ShowRunStats(m, ui, m.Trials > 1); }

// When several_trials is false and Trials is not 1, the trials label keeps its old text. Varbox
// shows ## whenever the variance is absent.
void ShowRunStats(const ModelState& m, WindowSurface& ui, bool several_trials) {
  // Only a press of several trials stopped before its first trial ended counts no growth.
  std::optional<GrowthStatistics> stats;
  if (m.StatCount != 0) stats = YearlyGrowthStatistics(m);
  ui.SetText(Control::MeanAnnGrowthBox, stats ? FormatGeneral3(stats->mean) + "%" : "##");
  if (several_trials)
    ui.SetText(Control::TrialsRunLbl, FormatInteger(m.Trials) + " trials of up to " +
                                          FormatInteger(m.Years) + " years run.");
  else if (m.Trials == 1)
    ui.SetText(Control::TrialsRunLbl, FormatInteger(m.Trials) + " trials of " +
                                          FormatInteger(YearsSinceReset(m)) + " years run.");
  ui.SetText(Control::Varbox, stats && stats->variance ? FormatGeneral3(*stats->variance) : "##");
  ui.SetText(Control::ExtinctionsBox, FormatInteger(m.Extinctions));
  ui.Repaint(Control::ExtinctionsBox);
}

}  // namespace lumaq
