// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a study may change from year to year besides the per-female draws: the year's rates
// before its draws and the population after them. Only lumaq-batch hands one to the run
// driver; without one every year draws with the rates of the last reset, as the window does.
#pragma once

#include <cstdint>

#include "model/model_state.h"

namespace lumaq {

class YearHook {
 public:
  virtual ~YearHook() = default;

  // A press starts from m after its seed is read (m.GeneratorSeed is the press's seed) and
  // m's rates are the reset's.
  virtual void PressStarted(const ModelState& m) = 0;
  // Before year `year` (from 1, counted within the trial) of trial `trial`: may set
  // m.DeathRisk[0..14] and m.BirthChance[1..15] for that year.
  virtual void BeforeYear(std::int32_t trial, std::int32_t year, ModelState& m) = 0;
  // After the year's deaths and births, before its total is formed: may remove females from
  // m.Pop[0..15].
  virtual void AfterDraws(ModelState& m) = 0;
  // Whether next year's deaths are worth counting ahead: not when the death risks change in
  // most years, since a count ahead with other risks is dropped.
  virtual bool CountDeathsAhead() const = 0;
  // The press has ended (or failed): puts back the reset's rates.
  virtual void PressEnded(ModelState& m) = 0;
};

}  // namespace lumaq
