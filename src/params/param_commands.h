// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The commands behind "Load values" and "Save values": the 64 editable cells of the parameter
// table as a ".lmq" file, one cell per line, row by row, each line ended by CR LF.
#pragma once

#include <string>

#include "model/model_state.h"
#include "model/window_surface.h"

namespace lumaq {

// Runs the open dialog; on a confirmed name reads 64 lines into cells (1..16, 1..4), resets the
// model from the table and shows the file's path in the title. A cancel changes nothing.
// Throws EInOutError when the file cannot be opened or read; the cells read before the failing
// line keep their new texts, and neither the reset nor the title follows. The file is always
// closed at the end.
void LoadBtnClick(ModelState& m, WindowSurface& ui);

// Runs the save dialog; on a confirmed name writes the 64 cell texts and shows the file's path
// in the title. A cancel changes nothing. Throws EInOutError when the file cannot be written;
// a file that existed then keeps its former content, and the title is not changed.
void SaveBtnClick(WindowSurface& ui);

// The bytes SaveBtnClick writes for a table of these texts: each text followed by CR LF, row by
// row, classes 0 to 15 within a row.
std::string ParameterFileText(const TableTexts& table);

}  // namespace lumaq
