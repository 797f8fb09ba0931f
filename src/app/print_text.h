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

// A command's last words: `text` on standard output, flushed. 0, or 1 with a message when
// standard output could not be written (a full disk, a closed pipe).
inline int PrintResult(const std::string& text) {
  Print(stdout, text);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Print(stderr, "lumaq-batch: the output could not be written\n");
    return 1;
  }
  return 0;
}

}  // namespace lumaq
