// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's titles: the one it starts with and the one a reset, load or save gives it.
#pragma once

#include <string>

namespace lumaq {

// The title of both windows when the program starts.
inline constexpr char kStartTitle[] = "Selkarn population change";

// "Selkarn population growth (FILE)", with the file name as the dialog gave it (may be empty).
std::string TitleWithFile(const std::string& file_name);

}  // namespace lumaq
