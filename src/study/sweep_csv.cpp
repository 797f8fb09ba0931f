// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/sweep_csv.h"

#include "study/plain_number.h"
#include "study/sweep_columns.h"

namespace lumaq {

namespace {

// A field as RFC 4180 has it: quoted, with its quotes doubled, when it holds a quote, a comma
// or a line break, or starts or ends with a blank that a reader might trim.
std::string CsvField(const std::string& text) {
  const bool quote = text.find_first_of("\",\r\n") != std::string::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// A column's fields of one row, one per name of its header; empty where the figure is absent.
std::vector<std::string> Fields(const SweepColumn& column, const SweepRow& row) {
  const SweepValue value = column.value(row);
  if (const auto* number = std::get_if<double>(&value)) return {PlainNumber(*number)};
  if (const auto* count = std::get_if<std::int64_t>(&value)) return {std::to_string(*count)};
  if (const auto* p = std::get_if<Probability>(&value))
    return {PlainNumber(p->estimate), PlainNumber(p->ci95_low), PlainNumber(p->ci95_high)};
  return std::vector<std::string>(column.csv_names.size());
}

std::string Line(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + fields[i];
  return line + "\n";
}

}  // namespace

std::string SweepCsv(const std::vector<std::string>& names, bool threshold,
                     const std::vector<SweepRow>& rows) {
  std::vector<const SweepColumn*> columns;
  for (const SweepColumn& column : SweepColumns())
    if (column.ShownIn(SweepOutput::kCsv, threshold)) columns.push_back(&column);
  std::vector<std::string> header;
  for (const std::string& name : names) header.push_back(CsvField(name));
  for (const SweepColumn* column : columns)
    for (std::string_view name : column->csv_names) header.emplace_back(name);
  std::string out = Line(header);
  for (const SweepRow& row : rows) {
    std::vector<std::string> fields;
    for (const std::string& value : row.values) fields.push_back(CsvField(value));
    for (const SweepColumn* column : columns)
      for (std::string& field : Fields(*column, row)) fields.push_back(std::move(field));
    out += Line(fields);
  }
  return out;
}

}  // namespace lumaq
