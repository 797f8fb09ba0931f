// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_file_lines.h"

#include "params/text_file.h"

namespace lumaq::testing {

// Reads exactly count lines, one ReadText and NextLine pair each, so a short file gives empty
// texts for the rest. Check after every step throws the recorded EInOutError at the first step
// that failed.
std::vector<std::string> ReadLines(const std::string& file, int count, std::size_t buffer_size) {
  TextFile f(buffer_size);
  f.Assign(file);
  f.OpenForReading();
  f.Check();
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    lines.push_back(f.ReadText());
    f.NextLine();
    f.Check();
  }
  f.Close();
  f.Check();
  return lines;
}

void WriteLines(const std::string& file, const std::vector<std::string>& lines,
                std::size_t buffer_size) {
  TextFile f(buffer_size);
  f.Assign(file);
  f.OpenForWriting();
  f.Check();
  for (const std::string& line : lines) {
    f.WriteText(line);
    f.WriteLineEnd();
    f.Check();
  }
  f.Close();
  f.Check();
}

std::vector<std::string> ReferenceLines(std::string_view bytes, std::size_t count) {
  // With no 0x1A, find returns npos and substr(0, npos) keeps every byte.
  bytes = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string> lines;
  // An empty rest ends the split, so "x\r" gives one line and not a trailing empty one; bytes
  // beyond count lines are never split.
  while (!bytes.empty() && lines.size() < count) {
    const std::size_t cr = bytes.find('\r');
    lines.emplace_back(bytes.substr(0, cr));
    if (cr == std::string_view::npos) break;
    bytes.remove_prefix(cr + 1);
    // Only an LF right after a CR is dropped; an LF anywhere else stays in the text.
    if (!bytes.empty() && bytes.front() == '\n') bytes.remove_prefix(1);
  }
  // Pads with empty strings up to count, as a read past the end gives.
  lines.resize(count);
  return lines;
}

}  // namespace lumaq::testing
