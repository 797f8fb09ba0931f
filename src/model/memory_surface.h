// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window surface held in memory: the tests and the headless runner drive the model
// through it exactly as the main window does, and read back every text it wrote.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "model/window_surface.h"
#include "model/window_title.h"

namespace lumaq {

class MemorySurface : public WindowSurface {
 public:
  // The controls' contents when the window has just been created.
  MemorySurface();

  std::string Cell(int column, int row) const override;
  void SetCell(int column, int row, const std::string& text) override;
  std::string Text(Control control) const override;
  void SetText(Control control, const std::string& text) override;
  // The numbers are formatted when read, so that a run whose texts are read once at its end
  // formats them once.
  void SetCellNumber(int column, int row, const ShownNumber& number) override;
  void SetTextNumber(Control control, const ShownNumber& number) override;
  void SetTitle(const std::string& title) override { title_ = title; }
  void SetVisible(Control control, bool visible) override { visible_[control] = visible; }
  void SetProgressMaximum(std::int32_t maximum) override;
  void SetProgressPosition(std::int32_t position) override { progress_position_ = position; }
  void Repaint(Control control) override { ++repaints_[control]; }
  std::int32_t StartTag() const override { return start_tag_; }
  void SetStartTag(std::int32_t tag) override { start_tag_ = tag; }
  // Takes the next scripted answer for the dialog; with none left the user cancels.
  bool RunDialog(FileDialog dialog) override;
  std::string DialogFileName(FileDialog dialog) const override;

  // Queues what the user does in the next showing of the dialog: a path confirms it,
  // nullopt cancels it.
  void ScriptDialog(FileDialog dialog, std::optional<std::string> answer);

  const std::string& Title() const { return title_; }
  bool Visible(Control control) const;
  std::int32_t ProgressMaximum() const { return progress_maximum_; }
  std::int32_t ProgressPosition() const { return progress_position_; }
  int Repaints(Control control) const;

 private:
  // A text set as a number is kept as the number until read; reading formats it in place.
  struct ShownText {
    std::string text;
    std::optional<ShownNumber> number;
    const std::string& Read();
  };

  mutable std::array<std::array<ShownText, kGridRows>, kGridColumns> cells_{};
  mutable std::array<ShownText, kControls.size()> texts_{};
  std::map<Control, bool> visible_;
  std::map<Control, int> repaints_;
  std::map<FileDialog, std::string> dialog_names_;
  std::map<FileDialog, std::deque<std::optional<std::string>>> dialog_answers_;
  std::string title_ = kStartTitle;
  std::int32_t start_tag_ = 0;
  std::int32_t progress_maximum_ = 100;
  std::int32_t progress_position_ = 0;
};

}  // namespace lumaq
