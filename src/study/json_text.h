// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Window texts as JSON strings. The texts are byte strings: one that is valid UTF-8 is written
// as such; one that is not is written one character per byte, so byte 0xE9 becomes \u00e9.
#pragma once

#include <string>
#include <string_view>

namespace lumaq {

// The text as a quoted JSON string; quotes, backslashes and control characters are escaped.
std::string JsonString(std::string_view bytes);

}  // namespace lumaq
