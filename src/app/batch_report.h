// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What lumaq-batch prints: the texts of the window after the presses.
#pragma once

#include <string>

#include "model/memory_surface.h"

namespace lumaq {

// One JSON object: Title, the result boxes, TrialsRunLbl, BCfracLabel, StartBtn's caption and
// ValGrid as 5 rows of 17 cell texts (column 0 first). Every text exactly, blanks kept.
std::string JsonReport(const MemorySurface& ui);

// The same for a terminal: the title, the results with the window's labels, and the table.
std::string TextReport(const MemorySurface& ui);

}  // namespace lumaq
