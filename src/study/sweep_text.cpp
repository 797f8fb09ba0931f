// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/sweep_text.h"

#include <algorithm>

#include "study/plain_number.h"

namespace lumaq {

namespace {

std::string Readable(const std::optional<double>& value, double scale = 1,
                     const std::string& unit = "") {
  return value ? ReadableNumber(*value * scale) + unit : "-";
}

}  // namespace

std::string SweepText(const std::vector<std::string>& names, const std::vector<SweepRow>& rows) {
  std::vector<std::vector<std::string>> table;
  std::vector<std::string> header = names;
  for (const char* title : {"lambda", "stops growth", "extinctions", "P(extinct)", "95% CI",
                            "growth mean", "final median"})
    header.push_back(title);
  table.push_back(header);
  for (const SweepRow& row : rows) {
    std::vector<std::string> cells = row.values;
    cells.push_back(ReadableNumber(row.lambda));
    cells.push_back(Readable(row.stopping_added_mortality, 100, " %"));
    cells.push_back(row.extinctions ? std::to_string(*row.extinctions) : "-");
    const auto& p = row.extinction_probability;
    cells.push_back(p ? ReadableNumber(p->estimate) : "-");
    cells.push_back(p ? ReadableNumber(p->ci95_low) + " - " + ReadableNumber(p->ci95_high) : "-");
    cells.push_back(Readable(row.growth_mean, 1, " %"));
    cells.push_back(Readable(row.final_total_median));
    table.push_back(cells);
  }
  std::vector<std::size_t> widths(header.size(), 0);
  for (const auto& cells : table)
    for (std::size_t c = 0; c < cells.size(); ++c) widths[c] = std::max(widths[c], cells[c].size());
  std::string out;
  for (const auto& cells : table) {
    std::string line;
    for (std::size_t c = 0; c < cells.size(); ++c)
      line +=
          cells[c] + std::string(c + 1 < cells.size() ? widths[c] - cells[c].size() + 2 : 0, ' ');
    out += line + "\n";
  }
  return out;
}

}  // namespace lumaq
