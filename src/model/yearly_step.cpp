// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/yearly_step.h"

#include <cstdint>
#include <limits>

#include "model/extended.h"
#include "model/population_draws.h"
#include "model/reset.h"

namespace lumaq {

namespace {

// Every survivor of a class with a birth chance above 0 may have a calf, so the calves can
// number as many as those classes' positive counts. Only negative counts elsewhere let that
// pass 32 bits while the total still fits; refuse such a year instead of letting the count of
// calves wrap. Classes that cannot have calves do not count.
void CheckCalvesFit(const ModelState& m) {
  std::int64_t mothers = 0;
  for (int a = 0; a < kAgeClasses - 1; ++a)
    if (m.Pop[a] > 0 && m.BirthChance[a + 1] > 0) mothers += m.Pop[a];
  if (mothers > std::numeric_limits<std::int32_t>::max()) throw ETotalOutOfRange();
}

// The year around its draws: the totals before and after, the counter and the texts.
template <typename Draws>
bool StepWith(ModelState& m, WindowSurface& ui, Draws draws) {
  m.OldTotal = TotalFemales32(m);
  CheckCalvesFit(m);
  draws(m);
  // The counter wraps as a 32-bit integer would, after some two billion years.
  m.Year = static_cast<std::int32_t>(static_cast<std::uint32_t>(m.Year) + 1u);
  ShowYearCounter(m, ui);
  ShowNewTotal(m, ui);
  RecordYearGrowth(m, ui);
  return m.NewTotal > kPopulationCap || m.NewTotal == 0;
}

}  // namespace

void ShowNewTotal(ModelState& m, WindowSurface& ui) {
  m.NewTotal = TotalFemales(m);
  if (m.NewTotal == 0) {
    ++m.Extinctions;
    ui.SetText(Control::NewPopBox, "extinct");
  } else if (m.NewTotal > kPopulationCap) {
    ui.SetText(Control::NewPopBox, "> 1m ");
  } else {
    ui.SetTextNumber(Control::NewPopBox,
                     ShownNumber::Integer(static_cast<std::int32_t>(m.NewTotal)));
  }
}

void RecordYearGrowth(ModelState& m, WindowSurface& ui) {
  float growth = 0;
  if (m.OldTotal > 0) {
    const Extended ratio = Div(static_cast<Extended>(m.NewTotal), m.OldTotal);
    growth = StoreSingle(Mul(Sub(ratio, 1), 100));
    ui.SetTextNumber(Control::YearGrowthBox, ShownNumber::GrowthPercent(growth));
  } else {
    ui.SetText(Control::YearGrowthBox, "extinct");
  }
  m.GrowthSum = StoreSingle(Add(m.GrowthSum, growth));
  m.GrowthSumSq = StoreSingle(Add(Mul(growth, growth), m.GrowthSumSq));
}

bool YearlyStep(ModelState& m, WindowSurface& ui) {
  return YearlyStep(m, ui, YearDraws{MortalityAndAgeing, Births});
}

bool YearlyStep(ModelState& m, WindowSurface& ui, const YearDraws& draws) {
  return StepWith(m, ui, [&](ModelState& s) {
    draws.MortalityAndAgeing(s);
    draws.Births(s);
  });
}

bool YearlyStep(ModelState& m, WindowSurface& ui, DeathsAhead& ahead) {
  return StepWith(m, ui, [&](ModelState& s) {
    ahead.MortalityAndAgeing(s);
    ahead.Births(s);
  });
}

bool YearlyStep(ModelState& m, WindowSurface& ui, DeathsAhead& ahead, YearHook& hook) {
  return StepWith(m, ui, [&](ModelState& s) {
    ahead.MortalityAndAgeing(s);
    ahead.Births(s);
    hook.AfterDraws(s);
  });
}

}  // namespace lumaq
