// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Byte texts read as UTF-8: the parameter table and the batch report both decide by this rule
// whether a text's bytes are shown as UTF-8 or one character per byte.
#pragma once

#include <string_view>

namespace lumaq {

// True when bytes is well-formed UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing
// beyond U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

}  // namespace lumaq
