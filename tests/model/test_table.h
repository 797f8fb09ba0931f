// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the model tests: a parameter table filled from texts, a surface that records what
// the run does to the window, and a clock that hands out fixed seeds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/memory_surface.h"
#include "model/model_state.h"
#include "model/random_generator.h"
#include "model/run_observer.h"

namespace lumaq::testing {

// The texts of columns 1..16 of rows 1 to 4; a missing column stays as InitTable wrote it.
struct TableTexts {
  std::vector<std::string> natural;
  std::vector<std::string> added;
  std::vector<std::string> births;
  std::vector<std::string> females;
};

// The table of tests/model/reference/simulation_reference.py (TABLE): 235 females, rates
// that vary by class, so trials go on for years, vary and rarely die out. DeathRisk 240 123 69
// 79 79 88 108 127 151 176 232 280 328 424 520 1000, BirthChance (slots 1..15) 0 0 100 300 400
// 400 400 400 400 400 400 250 250 250 100.
extern const TableTexts kReferenceTable;

// The reference's DWINDLING table: 40 % natural mortality, 50 % births, 3 + 2 females; every
// trial dies out within a few years.
extern const TableTexts kDwindling;

// Starts as the program starts (InitTable, reset), then writes the texts and resets again.
void StartWithTable(ModelState& m, WindowSurface& ui, const TableTexts& table);

// The 16 texts of the population row, cells (1..16, 4).
std::vector<std::string> PopulationRow(const WindowSurface& ui);

// A clock that returns the given seeds, one per run, in turn.
Clock FixedSeeds(std::vector<std::uint32_t> seeds);

// A model and an in-memory window, for a run of several presses.
struct Session {
  ModelState m;
  MemorySurface ui;
};

// Types the trials and years into their boxes and presses Run from `seed`, told to `observer`.
void Press(Session& run, const std::string& trials, const std::string& years, std::uint32_t seed,
           RunObserver& observer);

// Records, in order, the captions, visibility, progress and repaints the run asks for.
class RecordingSurface : public MemorySurface {
 public:
  void SetText(Control control, const std::string& text) override;
  void SetVisible(Control control, bool visible) override;
  void SetProgressMaximum(std::int32_t maximum) override;
  void SetProgressPosition(std::int32_t position) override;
  void Repaint(Control control) override;

  // Entries like "StartBtn=RUNNING", "ProgressBar1 shown", "maximum 3", "position 1",
  // "repaint ExtinctionsBox". Texts of other controls are not recorded.
  std::vector<std::string> events;
};

}  // namespace lumaq::testing
