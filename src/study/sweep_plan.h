// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A sweep: one or two parameters of the table, each with a list of values; every combination
// is a scenario. Scenarios are numbered from 1, the first parameter outermost.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "study/table_setting.h"

namespace lumaq {

// The most scenarios a sweep may have, run here or given out as jobs: each holds its results
// (a few kilobytes) until the sweep is done, and a merge counts them all.
constexpr std::size_t kMaxScenarios = 1'000'000;

struct SweepPlan {
  // One entry per swept parameter: its values as settings of the table, in the order given.
  std::vector<std::vector<TableSetting>> parameters;

  // The product of the numbers of values (1 with no parameter).
  std::size_t ScenarioCount() const;
  // The settings of scenario `scenario` (1 .. ScenarioCount()), one per parameter.
  std::vector<TableSetting> Scenario(std::size_t scenario) const;
  // The parameters' names as written ("added:0-14").
  std::vector<std::string> Names() const;
};

}  // namespace lumaq
