// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sweep for a terminal: one line per scenario with its values, lambda, the added mortality
// that stops growth, and the extinctions of its last press with their probability and interval:
// the columns of SweepColumns() (sweep_columns.h) that this table shows. It shows none that
// needs a threshold.
#pragma once

#include <string>
#include <vector>

#include "study/sweep_row.h"

namespace lumaq {

std::string SweepText(const std::vector<std::string>& names, const std::vector<SweepRow>& rows);

}  // namespace lumaq
