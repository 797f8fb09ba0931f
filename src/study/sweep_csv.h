// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sweep as a table for spreadsheets and R: one header line, then one row per scenario in
// scenario order. "." is the decimal point whatever the locale; numbers are the shortest texts
// that read back exactly; a value that is not defined (a variance the window shows as "##", no
// added mortality that stops a population that does not grow) is an empty field.
//
// Columns: one per swept parameter, named as written ("added:0-14") and holding the value's
// text, then those of SweepColumns() (sweep_columns.h) that the CSV shows. The results are those
// of the last press of each scenario.
#pragma once

#include <string>
#include <vector>

#include "study/sweep_row.h"

namespace lumaq {

// The whole file: header and rows, each line ended by "\n".
std::string SweepCsv(const std::vector<std::string>& names, bool threshold,
                     const std::vector<SweepRow>& rows);

}  // namespace lumaq
