// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Settings of the parameter table given on a command line: "ROW:CLASSES=TEXT", where ROW is
// natural, added, births or females and CLASSES one class ("3"), a range ("0-14") or "all".
// They are put into the table as typed cell edits and take effect by the reset the window
// makes after an edit.
//
// --set and --sweep also take the good and bad years of lumaq-batch, which leave the table as
// it is: "vary:ROW:CLASSES=SD", "vary-correlation=R", "catastrophe=PROB:SURVIVAL:BIRTHS" and
// "ceiling=K" (environment_settings.h reads their values).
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

// What a setting sets: cells of the table, or one of the good and bad years.
enum class SettingKind { kTable, kVary, kCorrelation, kCatastrophe, kCeiling };

// Cells of one table row for a run of age classes.
struct TableCells {
  std::string name;  // "added:0-14", as written
  int row = 0;       // 1 natural, 2 added, 3 births, 4 females; 0 for the years' other settings
  int first_class = 0;
  int last_class = 0;
  // kVary: the cells whose yearly percentages vary ("vary:births:3-13", row and classes as
  // for the table); kCorrelation, kCatastrophe, kCeiling: no cells.
  SettingKind kind = SettingKind::kTable;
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

// Reads what a --set or --sweep sets: "ROW:CLASSES" as ParseTableCells, or one of the years'
// settings: "vary:ROW:CLASSES" (ROW natural, added or births), "vary-correlation",
// "catastrophe" or "ceiling". Throws ESettingSpec.
TableCells ParseSettingCells(std::string_view term);

// Reads "ROW:CLASSES=TEXT" (or a setting of the years, see ParseSettingCells); TEXT may be empty
// (an emptied cell) and may hold "=", but no line break, which a cell editor cannot take. Throws
// ESettingSpec.
TableSetting ParseTableSetting(std::string_view term);

// Reads "ROW:CLASSES=V1,V2,..." (or a setting of the years): one or more values, none empty, each
// UTF-8 text. Throws ESettingSpec.
std::vector<TableSetting> ParseSweepValues(std::string_view term);

// Writes the text into the cells, as typed edits would leave them (no reset); a setting of the
// years leaves the table alone.
void PutIntoTable(const TableSetting& setting, WindowSurface& ui);

// Writes the text into the cells, then resets as the window does after an edit (ValGridExit):
// the table's reading rules apply, and its faults are thrown. A setting of the years does
// nothing here.
void ApplySetting(const TableSetting& setting, ModelState& m, WindowSurface& ui);

}  // namespace lumaq
