// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/batch_report.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "model/table_rows.h"
#include "study/json_keys.h"
#include "study/json_text.h"
#include "study/text_table.h"

namespace lumaq {

namespace {

// The controls whose texts follow Title in the JSON object, in this order; ValGrid comes after
// them.
constexpr std::array kJsonTexts = {
    Control::OldPopBox,        Control::NewPopBox,        Control::YearGrowthBox,
    Control::OverallGrowthBox, Control::MeanAnnGrowthBox, Control::Varbox,
    Control::ExtinctionsBox,   Control::TrialsRunLbl,     Control::BCfracLabel,
    Control::StartBtn,
};

// The grid's rows one a line below "ValGrid".
constexpr JsonLayout kGridRowsLayout{"[\n    ", ",\n    ", "\n  ]"};

// Blanks go before the text when right is set and after it otherwise: "ab" at width 4 gives "  ab"
// or "ab  ". A text already as wide or wider comes back whole, never cut.
std::string Padded(const std::string& text, std::size_t width, bool right) {
  if (text.size() >= width) return text;
  const std::string blanks(width - text.size(), ' ');
  return right ? blanks + text : text + blanks;
}

}  // namespace

// Title comes first, then each control's text under its ControlName, then ValGrid. Cell takes the
// column first, so the cell at column c and row r ends up as ValGrid[r][c].
std::string JsonReport(const MemorySurface& ui) {
  JsonMembers members{{"Title", JsonString(ui.Title())}};
  for (Control control : kJsonTexts)
    members.push_back({ControlName(control), JsonString(ui.Text(control))});
  std::vector<std::string> rows;
  for (int r = 0; r < kGridRows; ++r) {
    std::vector<std::string> cells;
    for (int c = 0; c < kGridColumns; ++c) cells.push_back(JsonString(ui.Cell(c, r)));
    rows.push_back(JoinJsonList(cells));
  }
  members.push_back({"ValGrid", JoinJsonList(rows, kGridRowsLayout)});
  return JoinJsonMembers(members, kJsonFile);
}

std::string TextReport(const MemorySurface& ui) {
  std::string out = ui.Title() + "\n\n";
  // A first pass finds the widest summary label so that the second pass can start every value in
  // one column. With labels of 10 and 14 characters, each is padded to 16.
  std::size_t label_width = 0;
  // The results, in the order of the controls, with their summary labels.
  for (const ControlFacts& facts : kControls)
    if (facts.summary_label)
      label_width = std::max(label_width, std::string(facts.summary_label).size());
  for (const ControlFacts& facts : kControls)
    if (facts.summary_label)
      out += Padded(facts.summary_label, label_width + 2, false) + ui.Text(facts.control) + "\n";
  // BCfracLabel's text is added on its own line, with no label, before the blank line that
  // precedes the table.
  out += ui.Text(Control::BCfracLabel) + "\n\n";

  // The table: its row labels, then its cells aligned right, a blank apart.
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < kGridRows; ++r) {
    // Row r takes its label from kTableRows[r], so kTableRows must have at least kGridRows
    // entries.
    std::vector<std::string> cells = {kTableRows[static_cast<std::size_t>(r)].label};
    for (int c = 0; c < kGridColumns; ++c) cells.push_back(ui.Cell(c, r));
    rows.push_back(std::move(cells));
  }
  TextTableLayout layout;
  layout.gap = 1;
  // There is one flag more than the grid has columns because column 0 holds the row labels, the
  // only left-aligned column.
  layout.right.assign(kGridColumns + 1, true);
  layout.right[0] = false;
  out += TextTable(rows, layout);
  return out;
}

}  // namespace lumaq
