// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window operations the model and the file commands need, and nothing more.
//
// The main window implements this interface with its Qt controls; MemorySurface implements it
// in memory for the tests and the headless runner, so the model runs the same in both.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "model/controls.h"
#include "model/model_state.h"  // kAgeClasses
#include "model/shown_number.h"
#include "model/window_title.h"

namespace lumaq {

// The parameter table is 17 x 5 cells, (column, row), with column 0 and row 0 as headings.
// Value column c (1 to 16) holds age class c - 1.
inline constexpr int kGridColumns = kAgeClasses + 1;
inline constexpr int kGridRows = 5;
// The rows of values, below the age class headings.
inline constexpr int kNaturalMortalityRow = 1;
inline constexpr int kAddedMortalityRow = 2;
inline constexpr int kBirthRow = 3;
// The row of female numbers; its heading cell (0, 4) shows the year counter.
inline constexpr int kPopulationRow = 4;
// Rates are read for classes 0 to 14 (columns 1 to 15): class 15 always dies and has no calf.
inline constexpr int kRateColumns = kAgeClasses - 1;

enum class FileDialog { OpenLumaqFileDialog, SaveLumaqFileDialog };

// A property value a control refuses, such as a negative progress bar maximum.
struct EPropertyError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws EPropertyError("TProgressBar property out of range") for a maximum below 0.
void CheckProgressMaximum(std::int32_t maximum);

class WindowSurface {
 public:
  virtual ~WindowSurface() = default;

  // Cell texts are byte strings. Writing a cell from code raises no table event.
  virtual std::string Cell(int column, int row) const = 0;
  virtual void SetCell(int column, int row, const std::string& text) = 0;

  // The text of an input box (Runsbox, NofTrialsBox).
  virtual std::string Text(Control control) const = 0;
  // The text of an output box, or the caption of a label or of StartBtn.
  virtual void SetText(Control control, const std::string& text) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // The title a reset, a load or a save gives: TitleWithFile(file_name), the file name as the
  // dialog gave it (may be empty). A surface may keep the name as the file the table stands for.
  virtual void SetTitleFile(const std::string& file_name) { SetTitle(TitleWithFile(file_name)); }
  // A cell's or a box's text made from a number, as the years write them; a surface may keep
  // the number and format it only when the text is read or painted.
  virtual void SetCellNumber(int column, int row, const ShownNumber& number) {
    SetCell(column, row, number.Text());
  }
  virtual void SetTextNumber(Control control, const ShownNumber& number) {
    SetText(control, number.Text());
  }

  virtual void SetVisible(Control control, bool visible) = 0;
  // The minimum stays 0; a maximum below 0 throws EPropertyError (CheckProgressMaximum).
  virtual void SetProgressMaximum(std::int32_t maximum) = 0;
  virtual void SetProgressPosition(std::int32_t position) = 0;
  // Paints whatever of the control waits to be painted, at once.
  virtual void Repaint(Control control) = 0;

  // The Tag integer of StartBtn: the save-start flag of the run driver.
  virtual std::int32_t StartTag() const = 0;
  virtual void SetStartTag(std::int32_t tag) = 0;

  // Runs the dialog modally; true when the user confirmed a file, whose full path then is
  // DialogFileName(dialog). Each dialog keeps its own last name.
  virtual bool RunDialog(FileDialog dialog) = 0;
  virtual std::string DialogFileName(FileDialog dialog) const = 0;
};

// The 64 texts of the table's values: rows natural mortality, added mortality, births of
// females, females at start; classes 0 to 15.
using TableTexts = std::array<std::array<std::string, kAgeClasses>, kPopulationRow>;

// The table's values as `ui` shows them now.
TableTexts TableTextsOf(const WindowSurface& ui);

}  // namespace lumaq
