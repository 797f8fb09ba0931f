// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/table_setting.h"

#include "model/reset.h"
#include "model/table_rows.h"
#include "model/utf8_text.h"
#include "study/json_text.h"

namespace lumaq {

namespace {

// A class number: one or two digits, 0 to 15.
int ParseClass(std::string_view text, std::string_view term) {
  int value = 0;
  // Empty text and text longer than two characters fail here. "7a" fails in the loop, and "16"
  // fails on value >= kAgeClasses.
  bool digits = !text.empty() && text.size() <= 2;
  // Two digits at most are read: a longer text is refused before it could overflow.
  for (char c : text.substr(0, 2)) {
    if (c < '0' || c > '9') digits = false;
    // The value is built even past a bad character; only the digits flag decides the outcome.
    value = value * 10 + (c - '0');
  }
  if (!digits || value >= kAgeClasses)
    throw ESettingSpec("bad age class \"" + std::string(text) + "\" in \"" + std::string(term) +
                       "\" (a class is 0 to 15)");
  return value;
}

}  // namespace

std::vector<std::string_view> TableRowNames() {
  std::vector<std::string_view> names;
  // Rows with no setting name are skipped.
  for (const TableRowFacts& row : kTableRows)
    if (row.setting) names.push_back(row.setting);
  return names;
}

TableCells ParseTableCells(std::string_view term) {
  // The first colon splits the term: "added:0-14" gives the row "added" and the classes "0-14".
  const std::size_t colon = term.find(':');
  if (colon == std::string_view::npos)
    throw ESettingSpec("\"" + std::string(term) + "\" is not ROW:CLASSES");
  const std::string_view row = term.substr(0, colon);
  const std::string_view classes = term.substr(colon + 1);
  TableCells cells;
  // The whole term, as written, becomes the name.
  cells.name = std::string(term);
  cells.row = TableRowOfSetting(row);
  if (cells.row < 0)
    throw ESettingSpec("unknown row \"" + std::string(row) + "\" in \"" + std::string(term) +
                       "\" (natural, added, births or females)");
  // "all" spans the classes 0 to kAgeClasses - 1.
  if (classes == "all") {
    cells.first_class = 0;
    cells.last_class = kAgeClasses - 1;
    return cells;
  }
  const std::size_t dash = classes.find('-');
  // With no dash there is one class and both ends are the same: "3" gives 3 to 3.
  if (dash == std::string_view::npos) {
    cells.first_class = cells.last_class = ParseClass(classes, term);
    return cells;
  }
  // Each end is parsed on its own. "0-14" gives 0 and 14, "3-" fails on its empty end, and "1-2-3"
  // fails on the "-" in "2-3".
  cells.first_class = ParseClass(classes.substr(0, dash), term);
  cells.last_class = ParseClass(classes.substr(dash + 1), term);
  // Equal ends are allowed, but "5-3" is refused.
  if (cells.last_class < cells.first_class)
    throw ESettingSpec("the classes \"" + std::string(classes) + "\" in \"" + std::string(term) +
                       "\" run backwards");
  return cells;
}

TableCells ParseSettingCells(std::string_view term) {
  struct Named {
    std::string_view name;
    SettingKind kind;
  };
  // These names match the whole term only and set no cells, so row and classes stay 0.
  for (const Named& named :
       {Named{"vary-correlation", SettingKind::kCorrelation},
        Named{"catastrophe", SettingKind::kCatastrophe}, Named{"ceiling", SettingKind::kCeiling}})
    if (term == named.name) return TableCells{std::string(term), 0, 0, 0, named.kind};
  constexpr std::string_view kVary = "vary:";
  // "vary:births:3-13" is read as "births:3-13", then given back its full name and the kVary kind.
  if (term.substr(0, kVary.size()) == kVary) {
    TableCells cells = ParseTableCells(term.substr(kVary.size()));
    if (cells.row == kPopulationRow)
      throw ESettingSpec(
          "the row of a variation is natural, added or births, not \"females\" in "
          "\"" +
          std::string(term) + "\"");
    cells.name = std::string(term);
    cells.kind = SettingKind::kVary;
    return cells;
  }
  // Anything else must be a table setting in the form ROW:CLASSES.
  return ParseTableCells(term);
}

TableSetting ParseTableSetting(std::string_view term) {
  // Only the first "=" splits the term, so "natural:0=a=b" sets the text "a=b". An empty text is
  // kept.
  const std::size_t equals = term.find('=');
  if (equals == std::string_view::npos)
    throw ESettingSpec("\"" + std::string(term) + "\" is not ROW:CLASSES=TEXT");
  TableSetting setting{ParseSettingCells(term.substr(0, equals)),
                       std::string(term.substr(equals + 1))};
  if (setting.text.find_first_of("\r\n") != std::string::npos)
    throw ESettingSpec("the text in \"" + setting.cells.name + "\" has a line break");
  return setting;
}

std::vector<TableSetting> ParseSweepValues(std::string_view term) {
  const std::size_t equals = term.find('=');
  if (equals == std::string_view::npos)
    throw ESettingSpec("\"" + std::string(term) + "\" is not ROW:CLASSES=V1,V2,...");
  // The cells are parsed once and every value gets a copy of them, so all the values share one
  // name.
  const TableCells cells = ParseSettingCells(term.substr(0, equals));
  std::vector<TableSetting> values;
  std::string_view rest = term.substr(equals + 1);
  while (true) {
    const std::size_t comma = rest.find(',');
    // Without a comma, substr takes the rest of the text as the last value. "x=", "x=1,,2" and
    // "x=1," each produce an empty value and are refused.
    const std::string_view value = rest.substr(0, comma);
    if (value.empty()) throw ESettingSpec("an empty value in \"" + std::string(term) + "\"");
    if (value.find_first_of("\r\n") != std::string_view::npos)
      throw ESettingSpec("a value in \"" + std::string(term) + "\" has a line break");
    // The value's text goes through the summaries into the CSV; only UTF-8 comes back unchanged.
    if (!IsValidUtf8(value))
      throw ESettingSpec("a value in \"" + std::string(term) + "\" is not UTF-8 text");
    values.push_back({cells, std::string(value)});
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  return values;
}

void PutIntoTable(const TableSetting& setting, WindowSurface& ui) {
  if (setting.cells.kind != SettingKind::kTable) return;
  for (int a = setting.cells.first_class; a <= setting.cells.last_class; ++a)
    ui.SetCell(a + 1, setting.cells.row, setting.text);
}

void ApplySetting(const TableSetting& setting, ModelState& m, WindowSurface& ui) {
  if (setting.cells.kind != SettingKind::kTable) return;
  // The reset must come after the cells are written, because it reads what they hold.
  PutIntoTable(setting, ui);
  ValGridExit(m, ui);
}

}  // namespace lumaq
