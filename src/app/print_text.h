// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes lumaq-batch's texts to a standard stream as bytes, whatever they hold.
#pragma once

#include <cstdio>
#include <string>

namespace lumaq {

inline void Print(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace lumaq
