// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How the parameter table turns a cell's bytes into the text it shows and an edit back into
// bytes. Cells loaded from a file may hold any bytes; they go back to the file unchanged unless
// the user edits them.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace lumaq {

// The text a cell shows: its bytes read as UTF-8 where they are valid (IsValidUtf8), else one
// character per byte (Latin-1).
QString CellDisplayText(std::string_view bytes);

// The bytes a cell holds after its editor closed with the text edited: the original bytes when
// the text is still the one shown for them, else the UTF-8 of the text.
std::string CellBytesAfterEdit(const std::string& original, const QString& edited);

}  // namespace lumaq
