// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/window_surface.h"

namespace lumaq {

void CheckProgressMaximum(std::int32_t maximum) {
  if (maximum < 0) throw EPropertyError("TProgressBar property out of range");
}

// Copies the value cells, columns 1 to 16 and rows 1 to 4, into table[row - 1][column - 1] and
// skips the headings; cell (16, 4), which holds class 15's females, lands at table[3][15].
TableTexts TableTextsOf(const WindowSurface& ui) {
  TableTexts table;
  for (int row = kNaturalMortalityRow; row <= kPopulationRow; ++row)
    for (int column = 1; column <= kAgeClasses; ++column)
      table[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] =
          ui.Cell(column, row);
  return table;
}

}  // namespace lumaq
