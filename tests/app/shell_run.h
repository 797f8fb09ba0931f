// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests that run a built program from a shell share: quoting an argument for the
// shell, reading what the program wrote, and its result.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace lumaq::testing {

// `text` as one word for the shell, whatever it holds.
inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A run's exit status and its standard output and error.
struct Result {
  int status;
  std::string out;
  std::string err;
};

}  // namespace lumaq::testing
