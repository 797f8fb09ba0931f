// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/memory_surface.h"

#include <stdexcept>

namespace lumaq {

namespace {

// Both indices must lie in the grid; one out of range throws std::out_of_range instead of reading
// outside cells_.
void CheckCell(int column, int row) {
  if (column < 0 || column >= kGridColumns || row < 0 || row >= kGridRows)
    throw std::out_of_range("no such cell of ValGrid");
}

}  // namespace

// A number set since the last read is turned into text only now, at the first read; the number is
// then dropped, so later reads return the stored text without formatting it again.
const std::string& MemorySurface::ShownText::Read() {
  if (number) {
    text = number->Text();
    number.reset();
  }
  return text;
}

MemorySurface::MemorySurface() {
  for (const ControlFacts& facts : kControls) {
    // Every control listed in kControls starts with its own text and visibility.
    texts_[static_cast<std::size_t>(facts.control)].text = facts.start_text;
    visible_[facts.control] = facts.starts_visible;
  }
  dialog_names_[FileDialog::SaveLumaqFileDialog] = "*.lmq";
}

std::string MemorySurface::Cell(int column, int row) const {
  CheckCell(column, row);
  return cells_[column][row].Read();
}

void MemorySurface::SetCell(int column, int row, const std::string& text) {
  CheckCell(column, row);
  // A new text also drops any number still waiting to be shown, which would otherwise replace it
  // at the next read.
  cells_[column][row] = {text, std::nullopt};
}

void MemorySurface::SetCellNumber(int column, int row, const ShownNumber& number) {
  CheckCell(column, row);
  // Only the number is set; the old text stays until the next read formats the number over it.
  cells_[column][row].number = number;
}

std::string MemorySurface::Text(Control control) const {
  return texts_[static_cast<std::size_t>(control)].Read();
}

void MemorySurface::SetText(Control control, const std::string& text) {
  texts_[static_cast<std::size_t>(control)] = {text, std::nullopt};
}

void MemorySurface::SetTextNumber(Control control, const ShownNumber& number) {
  texts_[static_cast<std::size_t>(control)].number = number;
}

void MemorySurface::SetProgressMaximum(std::int32_t maximum) {
  CheckProgressMaximum(maximum);
  progress_maximum_ = maximum;
}

// Scripted answers are used up in the order given. With none left, or a null answer, the dialog
// counts as cancelled, returns false and keeps the previous file name.
bool MemorySurface::RunDialog(FileDialog dialog) {
  auto& answers = dialog_answers_[dialog];
  if (answers.empty()) return false;
  const std::optional<std::string> answer = answers.front();
  answers.pop_front();
  if (!answer) return false;
  dialog_names_[dialog] = *answer;
  return true;
}

std::string MemorySurface::DialogFileName(FileDialog dialog) const {
  const auto found = dialog_names_.find(dialog);
  return found == dialog_names_.end() ? std::string() : found->second;
}

void MemorySurface::ScriptDialog(FileDialog dialog, std::optional<std::string> answer) {
  dialog_answers_[dialog].push_back(std::move(answer));
}

bool MemorySurface::Visible(Control control) const {
  const auto found = visible_.find(control);
  // A control not listed in kControls counts as visible.
  return found == visible_.end() ? true : found->second;
}

int MemorySurface::Repaints(Control control) const {
  const auto found = repaints_.find(control);
  return found == repaints_.end() ? 0 : found->second;
}

}  // namespace lumaq
