// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/text_table.h"

#include <algorithm>

namespace lumaq {

std::string TextTable(const std::vector<std::vector<std::string>>& rows,
                      const TextTableLayout& layout) {
  std::vector<std::size_t> widths;
  for (const auto& cells : rows) {
    // Widths grow to fit the longest row. Each column is as wide as its widest cell in any row,
    // counted in bytes by size().
    widths.resize(std::max(widths.size(), cells.size()), 0);
    for (std::size_t c = 0; c < cells.size(); ++c) widths[c] = std::max(widths[c], cells[c].size());
  }
  std::string out;
  for (const auto& cells : rows) {
    std::string line = layout.indent;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      // The gap comes before every column except the first.
      if (c > 0) line += std::string(layout.gap, ' ');
      const std::string blanks(widths[c] - cells[c].size(), ' ');
      const bool right = c < layout.right.size() && layout.right[c];
      line += right ? blanks + cells[c] : cells[c] + blanks;
    }
    // Trailing padding is cut off. A line of blanks only becomes empty, because npos + 1 wraps to
    // 0.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  return out;
}

}  // namespace lumaq
