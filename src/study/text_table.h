// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Tables in the texts lumaq-batch prints: the readable summary's table, the sweep's scenarios and
// the evaluations of a search, in columns as wide as their widest cell.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lumaq {

struct TextTableLayout {
  std::string indent = {};       // before every line
  std::size_t gap = 2;           // blanks between two columns
  std::vector<bool> right = {};  // the columns aligned right; the others (and any beyond) left
};

// The rows, a line each ended by "\n"; a row may have fewer cells than another. Lines end
// without blanks.
std::string TextTable(const std::vector<std::vector<std::string>>& rows,
                      const TextTableLayout& layout = {});

}  // namespace lumaq
