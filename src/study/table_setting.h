// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Settings of the parameter table given on a command line: "ROW:CLASSES=TEXT", where ROW is
// natural, added, births or females and CLASSES one class ("3"), a range ("0-14") or "all".
// They are put into the table as typed cell edits and take effect by the reset the window
// makes after an edit.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/model_state.h"
#include "model/window_surface.h"

namespace lumaq {

// A term that cannot be read; what() names the problem.
struct ESettingSpec : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// Cells of one table row for a run of age classes.
struct TableCells {
  std::string name;  // "added:0-14", as written
  int row = 0;       // 1 natural, 2 added, 3 births, 4 females
  int first_class = 0;
  int last_class = 0;
};

struct TableSetting {
  TableCells cells;
  std::string text;  // what is typed into each cell
};

// The names of the rows as ROW takes them, in the table's order.
std::vector<std::string_view> TableRowNames();

// Reads "ROW:CLASSES". Throws ESettingSpec for an unknown row, a class outside 0..15, a range
// whose end comes before its start, or anything else.
TableCells ParseTableCells(std::string_view term);

// Reads "ROW:CLASSES=TEXT"; TEXT may be empty (an emptied cell) and may hold "=", but no line
// break, which a cell editor cannot take. Throws ESettingSpec.
TableSetting ParseTableSetting(std::string_view term);

// Reads "ROW:CLASSES=V1,V2,...": one or more values, none empty, each UTF-8 text. Throws
// ESettingSpec.
std::vector<TableSetting> ParseSweepValues(std::string_view term);

// Writes the text into the cells, as typed edits would leave them (no reset).
void PutIntoTable(const TableSetting& setting, WindowSurface& ui);

// Writes the text into the cells, then resets as the window does after an edit (ValGridExit):
// the table's reading rules apply, and its faults are thrown.
void ApplySetting(const TableSetting& setting, ModelState& m, WindowSurface& ui);

}  // namespace lumaq
