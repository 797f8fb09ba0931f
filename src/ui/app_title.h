// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The application title: the caption of the error box and the name of the program's entry.
#pragma once

#include <QString>

namespace lumaq {

// The executable's file name without its folder, cut before its first ".", with the first
// character in upper case and every other in lower case: "LUMAQ.EXE" and "lumaq" give "Lumaq".
QString ApplicationTitle(const QString& executablePath);

// ApplicationTitle of the running program (its first argument).
QString ApplicationTitle();

}  // namespace lumaq
