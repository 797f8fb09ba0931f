// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a whole file so that a failure never leaves it half-written.
#pragma once

#include <string>
#include <string_view>

namespace lumaq {

// Writes `bytes` to `path` as the parameter files are saved: into a temporary file beside it,
// renamed over the target only once everything is written and flushed. Throws EInOutError
// ("File access denied", "Invalid filename"...) and leaves a former file as it was.
void WriteFileSafely(const std::string& path, std::string_view bytes);

}  // namespace lumaq
