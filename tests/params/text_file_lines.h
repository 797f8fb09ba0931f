// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whole files through TextFile as the load and the save go through them, and the reading rules
// worked out another way, for the file tests and the parameter-file fuzz target.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumaq::testing {

// Reads `count` lines of `file` as the load does, checking after every step. Throws
// EInOutError.
std::vector<std::string> ReadLines(const std::string& file, int count, std::size_t buffer_size);

// Writes each line and its line end as the save does, checking after every step. Throws
// EInOutError.
void WriteLines(const std::string& file, const std::vector<std::string>& lines,
                std::size_t buffer_size = 4096);

// The reading rules worked out on the whole text: cut the bytes at the first 0x1A, split them
// at every CR, dropping an LF that directly follows a CR; missing lines are empty.
std::vector<std::string> ReferenceLines(std::string_view bytes, std::size_t count);

}  // namespace lumaq::testing
