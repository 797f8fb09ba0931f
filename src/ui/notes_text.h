// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The text of the notes window: what the model is for, how it is built, how to use it.
#pragma once

#include <array>

namespace lumaq {

inline constexpr int kNotesLines = 56;

// The 56 lines, each without a line end; empty lines and blanks at either end included.
const std::array<const char*, kNotesLines>& NotesLines();

}  // namespace lumaq
