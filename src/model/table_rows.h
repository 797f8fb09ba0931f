// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the parameter table: one table of how each is named, which the window, the
// readable summary, the settings of lumaq-batch, the report and the charts all read.
#pragma once

#include <array>
#include <string_view>

#include "model/window_surface.h"

namespace lumaq {

struct TableRowFacts {
  const char* label;    // the window's label left of the row ("Natural mortality")
  const char* setting;  // its name in --set and --sweep ("natural"); nullptr for the headings
  const char* title;    // its heading with the unit in reports and charts; nullptr as setting
};

// Every grid row, from row 0 (the age classes) to kPopulationRow.
inline constexpr auto kTableRows = std::to_array<TableRowFacts>({
    {"Age class", nullptr, nullptr},
    {"Natural mortality", "natural", "Natural mortality (%)"},
    {"Added mortality", "added", "Added mortality (%)"},
    {"Births of females", "births", "Births of females (%)"},
    {"N at start of year", "females", "Females at start"},
});
static_assert(kTableRows.size() == kGridRows);

// The grid row named `setting` in --set ("added": 2), or -1 for no row of the table.
constexpr int TableRowOfSetting(std::string_view setting) {
  for (int row = 1; row < kGridRows; ++row)
    if (kTableRows[static_cast<std::size_t>(row)].setting == setting) return row;
  return -1;
}

}  // namespace lumaq
