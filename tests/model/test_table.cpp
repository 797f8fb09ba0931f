// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_table.h"

#include <memory>

#include "model/reset.h"
#include "model/run_driver.h"

namespace lumaq::testing {

// The rate rows hold 15 texts and the females row 16; StartWithTable writes text i into column i +
// 1, so the rate rows fill columns 1..15 and the females row fills columns 1..16.
const TableTexts kReferenceTable = {
    .natural = {"20", "10", "5", "5", "5", "6", "8", "10", "12.5", "15", "20", "25", "30", "40",
                "50"},
    .added = {"5", "2.5", "2", "3", "3", "3", "3", "3", "3", "3", "4", "4", "4", "4", "4"},
    .births = {"0", "0", "10", "30", "40", "40", "40", "40", "40", "40", "40", "25", "25", "25",
               "10"},
    .females = {"40", "30", "25", "22", "20", "18", "16", "14", "12", "10", "8", "6", "4", "3", "2",
                "5"},
};

// With added empty, row 2 keeps what InitTable wrote, and the females row sets only columns 1 and
// 2.
const TableTexts kDwindling = {
    .natural = std::vector<std::string>(15, "40"),
    .added = {},
    .births = std::vector<std::string>(15, "50"),
    .females = {"3", "2"},
};

void StartWithTable(ModelState& m, WindowSurface& ui, const TableTexts& table) {
  InitTable(ui);
  ResetFromTable(m, ui);
  // Indexed by row minus one, so this order must match table rows 1 to 4.
  const std::array<const std::vector<std::string>*, 4> rows = {&table.natural, &table.added,
                                                               &table.births, &table.females};
  for (int r = 1; r <= 4; ++r) {
    const auto& texts = *rows[r - 1];
    for (std::size_t i = 0; i < texts.size(); ++i) ui.SetCell(static_cast<int>(i) + 1, r, texts[i]);
  }
  // The second reset carries the texts just written into m; without it, m would keep the values
  // the first reset read.
  ResetFromTable(m, ui);
}

std::vector<std::string> PopulationRow(const WindowSurface& ui) {
  std::vector<std::string> row;
  // Column 0 is left out; the yearly-step tests read the year from cell (0, 4).
  for (int c = 1; c <= 16; ++c) row.push_back(ui.Cell(c, 4));
  return row;
}

Clock FixedSeeds(std::vector<std::uint32_t> seeds) {
  // The counter is on the heap because the lambda is not mutable, so its captures are const;
  // copies of the clock share it. Once the seeds run out, at() throws std::out_of_range:
  // FixedSeeds({7}) gives 7, then throws.
  auto next = std::make_shared<std::size_t>(0);
  return [seeds = std::move(seeds), next]() { return seeds.at((*next)++); };
}

// Each override records first, then forwards to MemorySurface, so the window's state is kept for
// later reads.
void RecordingSurface::SetText(Control control, const std::string& text) {
  if (control == Control::StartBtn) events.push_back("StartBtn=" + text);
  MemorySurface::SetText(control, text);
}

void RecordingSurface::SetVisible(Control control, bool visible) {
  events.push_back(std::string(ControlName(control)) + (visible ? " shown" : " hidden"));
  MemorySurface::SetVisible(control, visible);
}

void RecordingSurface::SetProgressMaximum(std::int32_t maximum) {
  events.push_back("maximum " + std::to_string(maximum));
  MemorySurface::SetProgressMaximum(maximum);
}

void RecordingSurface::SetProgressPosition(std::int32_t position) {
  events.push_back("position " + std::to_string(position));
  MemorySurface::SetProgressPosition(position);
}

void RecordingSurface::Repaint(Control control) {
  events.push_back(std::string("repaint ") + ControlName(control));
  MemorySurface::Repaint(control);
}

void Press(Session& run, const std::string& trials, const std::string& years, std::uint32_t seed,
           RunObserver& observer) {
  // The boxes are written before StartBtnClick reads them; a run that asks its clock for a second
  // seed throws.
  run.ui.SetText(Control::NofTrialsBox, trials);
  run.ui.SetText(Control::Runsbox, years);
  StartBtnClick(run.m, run.ui, FixedSeeds({seed}), &observer);
}

}  // namespace lumaq::testing
