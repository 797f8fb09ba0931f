// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/batch_report.h"

#include <algorithm>
#include <array>
#include <utility>

#include "study/json_text.h"

namespace lumaq {

namespace {

constexpr std::array kJsonTexts = {
    Control::OldPopBox,        Control::NewPopBox,        Control::YearGrowthBox,
    Control::OverallGrowthBox, Control::MeanAnnGrowthBox, Control::Varbox,
    Control::ExtinctionsBox,   Control::TrialsRunLbl,     Control::BCfracLabel,
    Control::StartBtn,
};

constexpr std::array<const char*, kGridRows> kRowNames = {
    "Age class", "Natural mortality", "Added mortality", "Births of females", "N at start of year"};

std::string Padded(const std::string& text, std::size_t width, bool right) {
  if (text.size() >= width) return text;
  const std::string blanks(width - text.size(), ' ');
  return right ? blanks + text : text + blanks;
}

}  // namespace

std::string JsonReport(const MemorySurface& ui) {
  std::string out = "{\n  \"Title\": " + JsonString(ui.Title());
  for (Control control : kJsonTexts)
    out += ",\n  \"" + std::string(ControlName(control)) + "\": " + JsonString(ui.Text(control));
  out += ",\n  \"ValGrid\": [";
  for (int r = 0; r < kGridRows; ++r) {
    out += r == 0 ? "\n    [" : ",\n    [";
    for (int c = 0; c < kGridColumns; ++c) out += (c == 0 ? "" : ", ") + JsonString(ui.Cell(c, r));
    out += "]";
  }
  out += "\n  ]\n}\n";
  return out;
}

std::string TextReport(const MemorySurface& ui) {
  std::string out = ui.Title() + "\n\n";
  std::size_t label_width = 0;
  // The results, in the order of the controls, with their summary labels.
  for (const ControlFacts& facts : kControls)
    if (facts.summary_label)
      label_width = std::max(label_width, std::string(facts.summary_label).size());
  for (const ControlFacts& facts : kControls)
    if (facts.summary_label)
      out += Padded(facts.summary_label, label_width + 2, false) + ui.Text(facts.control) + "\n";
  out += ui.Text(Control::BCfracLabel) + "\n\n";

  std::size_t name_width = 0;
  for (const char* name : kRowNames) name_width = std::max(name_width, std::string(name).size());
  std::array<std::size_t, kGridColumns> widths{};
  for (int c = 0; c < kGridColumns; ++c)
    for (int r = 0; r < kGridRows; ++r) widths[c] = std::max(widths[c], ui.Cell(c, r).size());
  for (int r = 0; r < kGridRows; ++r) {
    std::string line = Padded(kRowNames[r], name_width, false);
    for (int c = 0; c < kGridColumns; ++c) line += " " + Padded(ui.Cell(c, r), widths[c], true);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

}  // namespace lumaq
