// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The faces of the windows: the nearest sans and serif faces the system has.
#pragma once

#include <QFont>

namespace lumaq {

// A sans face at the given point size, the window font of both windows at 8 and 10 points.
QFont SansFont(int pointSize, bool bold = false);

// A serif face at the given point size (the first credits line).
QFont SerifFont(int pointSize);

}  // namespace lumaq
