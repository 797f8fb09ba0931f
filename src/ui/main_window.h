// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the parameter table, the run controls, the results and the buttons.
//
// How data flows: the user types into the table; a click on the table or the focus leaving it
// resets the model from the table (ValGridExit). Run reads the years and trials boxes and
// steps the model year by year; the model writes its results back into the table and the
// output boxes through the WindowSurface operations this window implements. Load fills the
// table from a file and resets; Save writes the table. The model's variables live in the
// window's one ModelState.
//
// Every handler runs inside the catch-all of error_box.h: a failure ends it, what it changed
// stays, and the error box shows the message.
#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/model_state.h"
#include "model/random_generator.h"
#include "model/window_surface.h"
#include "study/last_run.h"
#include "ui/file_dialogs.h"

class QKeySequence;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace lumaq {

class ChartsWindow;
class TAboutForm;
class ValGrid;

class TMf : public QWidget, public WindowSurface {
  Q_OBJECT

 public:
  // Builds the controls and runs FormCreate inside the catch-all: a failure there is shown and
  // the window is still created.
  explicit TMf(QWidget* parent = nullptr);
  ~TMf() override;

  // The notes window that the Notes button shows (created after this window).
  void SetNotesWindow(TAboutForm* notes);

  // Shows the charts window (F6), made on first use, in front: the table keeps the focus within
  // this window, so it is no exit from the table.
  void ShowCharts();
  // The charts window; null until first shown.
  ChartsWindow* Charts() const { return charts_.get(); }
  // The record of the last press, which the charts window shows.
  const LastRunRecorder& LastRunRecord() const { return last_run_; }

  // Loads the file as a press of "Load values" that confirms it in the open dialog would (the
  // program's FILE argument): the focus moves to the button, the open dialog keeps the file's
  // full path, and a failure shows in the error box.
  void LoadFile(const QString& path);

  // Replaces the file dialogs, for tests; an empty runner restores the platform's dialogs.
  void SetFileDialogRunner(FileDialogRunner runner);

  // Replaces the time of day that seeds each run, for tests; an empty clock restores it.
  void SetClock(Clock clock);

  ModelState& State() { return state_; }

  // WindowSurface.
  std::string Cell(int column, int row) const override;
  void SetCell(int column, int row, const std::string& text) override;
  std::string Text(Control control) const override;
  void SetText(Control control, const std::string& text) override;
  void SetTitle(const std::string& title) override;
  void SetTitleFile(const std::string& file_name) override;
  void SetVisible(Control control, bool visible) override;
  void SetProgressMaximum(std::int32_t maximum) override;
  void SetProgressPosition(std::int32_t position) override;
  void Repaint(Control control) override;
  std::int32_t StartTag() const override { return start_tag_; }
  void SetStartTag(std::int32_t tag) override { start_tag_ = tag; }
  bool RunDialog(FileDialog dialog) override;
  std::string DialogFileName(FileDialog dialog) const override;

  // The widget that shows the control.
  QWidget* ControlWidget(Control control) const;

  // Handlers; each may fail, and the wiring runs each inside the catch-all.
  void FormCreate();
  void ValGridExit();
  void StartBtnClick();
  void LoadBtnClick();
  void SaveBtnClick();
  void InfoBtnClick();
  void CloseBtnClick();
  void BitBtn1MouseDown();
  void BitBtn1MouseUp();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls();
  void WireEvents();
  // F5, Ctrl+O, Ctrl+S, F1: the keys that press the button.
  void AddShortcut(QPushButton* button, const QKeySequence& keys);
  void PressByKey(QPushButton* button);
  // Hides a window of this one while it is minimized, and shows it again when it comes back.
  void FollowMinimize(QWidget* window, bool& hidden_by_minimize);
  // The button of the client area with that name.
  QPushButton* Button(const char* name) const;

  ModelState state_;
  // The area that holds the controls at their stored places, scrolled when the window is
  // smaller; the controls are reached by their names.
  QScrollArea* client_scroll_ = nullptr;
  QWidget* client_ = nullptr;
  lumaq::ValGrid* grid_ = nullptr;
  QPushButton* picture_button_ = nullptr;
  QProgressBar* progress_bar_ = nullptr;
  // The widget of each Control, by the enum's order.
  std::array<QWidget*, kControls.size()> control_widgets_{};
  std::int32_t start_tag_ = 0;
  std::int32_t progress_maximum_ = 100;
  std::int32_t progress_position_ = 0;
  QString open_file_name_;
  // The file the title names, as the reset, load or save that set it gave it; none for a title
  // set otherwise.
  std::optional<std::string> title_file_;
  bool open_name_confirmed_ = false;  // LoadFile: the open dialog's next run confirms its name
  QString save_file_name_ = "*.lmq";
  FileDialogRunner dialog_runner_;
  Clock clock_ = MillisecondsSinceMidnightUtc;
  TAboutForm* notes_ = nullptr;
  // Every press is recorded for the charts window, which draws only when shown.
  LastRunRecorder last_run_;
  std::unique_ptr<ChartsWindow> charts_;
  bool notes_hidden_by_minimize_ = false;
  bool charts_hidden_by_minimize_ = false;
  bool shown_before_ = false;
};

}  // namespace lumaq
