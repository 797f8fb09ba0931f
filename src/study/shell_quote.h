// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Command lines shown to users to copy: the report's and the window's repeat command, the job
// lines of a sweep.
#pragma once

#include <string>
#include <string_view>

namespace lumaq {

// One argument as a POSIX shell reads it back: unchanged when it holds only letters, digits and
// _-+=/.,:@% (and is not empty), otherwise in single quotes, a quote inside as '\''.
std::string ShellQuote(std::string_view argument);

}  // namespace lumaq
