// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/sweep_plan.h"

namespace lumaq {

// 1 when there are no parameters, and 0 when any parameter has no values.
std::size_t SweepPlan::ScenarioCount() const {
  std::size_t count = 1;
  for (const auto& values : parameters) count *= values.size();
  return count;
}

std::vector<TableSetting> SweepPlan::Scenario(std::size_t scenario) const {
  std::vector<TableSetting> settings(parameters.size());
  // scenario must be 1 .. ScenarioCount(). Take two parameters with 3 and 2 values and scenario 4:
  // rest starts at 3, the second parameter takes 3 % 2 = 1, rest becomes 1, and the first
  // parameter takes 1 % 3 = 1.
  std::size_t rest = scenario - 1;
  // The last parameter changes fastest.
  for (std::size_t p = parameters.size(); p-- > 0;) {
    settings[p] = parameters[p][rest % parameters[p].size()];
    rest /= parameters[p].size();
  }
  return settings;
}

std::vector<std::string> SweepPlan::Names() const {
  std::vector<std::string> names;
  // front() needs each parameter to hold at least one value.
  for (const auto& values : parameters) names.push_back(values.front().cells.name);
  return names;
}

}  // namespace lumaq
