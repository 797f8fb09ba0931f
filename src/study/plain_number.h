// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers for files that programs read (JSON, CSV): the shortest text that reads back as the
// same double, with "." whatever the locale.
#pragma once

#include <string>

namespace lumaq {

// "0.25", "1e-07", "-3"; the C locale's form, exact on reading back. Infinities and NaN, which
// JSON cannot hold, give "null".
std::string PlainNumber(double value);

// Six significant digits for reading ("1.04213", "3.5e-07"), "." whatever the locale.
std::string ReadableNumber(double value);

}  // namespace lumaq
