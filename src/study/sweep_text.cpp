// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/sweep_text.h"

#include "study/plain_number.h"
#include "study/sweep_columns.h"
#include "study/text_table.h"

namespace lumaq {

namespace {

// A column's cells of one row, one per heading; "-" where the figure is absent.
std::vector<std::string> Cells(const SweepColumn& column, const SweepRow& row) {
  // A SweepValue holds a double, a count, a Probability or none of them, and each kind yields its
  // own cells.
  const SweepValue value = column.value(row);
  const SweepNumberFormat& format = column.format;
  // A double is multiplied by the column's scale, which is skipped when the scale is 1, and is
  // then followed by its unit. With scale 100, 0.025 is shown as the number 2.5 and the unit.
  if (const auto* number = std::get_if<double>(&value))
    return {ReadableNumber(format.scale == 1 ? *number : *number * format.scale) +
            std::string(format.text_unit)};
  if (const auto* count = std::get_if<std::int64_t>(&value)) return {std::to_string(*count)};
  // A probability fills two cells, the estimate and "low - high", so its column needs two text
  // titles.
  if (const auto* p = std::get_if<Probability>(&value))
    return {ReadableNumber(p->estimate),
            ReadableNumber(p->ci95_low) + " - " + ReadableNumber(p->ci95_high)};
  // An absent figure gives one "-" per title, which keeps the row as long as the header.
  return std::vector<std::string>(column.text_titles.size(), "-");
}

}  // namespace

std::string SweepText(const std::vector<std::string>& names, const std::vector<SweepRow>& rows) {
  std::vector<const SweepColumn*> columns;
  // Passing false for the threshold leaves out every column that needs one.
  for (const SweepColumn& column : SweepColumns())
    if (column.ShownIn(SweepOutput::kText, /*threshold=*/false)) columns.push_back(&column);
  std::vector<std::vector<std::string>> table;
  // The parameter names lead the header just as the values lead each row, so the two line up.
  std::vector<std::string> header = names;
  for (const SweepColumn* column : columns)
    for (std::string_view title : column->text_titles) header.emplace_back(title);
  table.push_back(header);
  for (const SweepRow& row : rows) {
    std::vector<std::string> cells = row.values;
    for (const SweepColumn* column : columns)
      for (std::string& cell : Cells(*column, row)) cells.push_back(std::move(cell));
    table.push_back(cells);
  }
  return TextTable(table);
}

}  // namespace lumaq
