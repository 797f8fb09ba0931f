// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The notes window: a read-only text on what the model is for and how to use it. It is created
// hidden; the Notes button of the main window shows it. Closing it only hides it.
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace lumaq {

class TAboutForm : public QWidget {
  Q_OBJECT

 public:
  explicit TAboutForm(QWidget* parent = nullptr);

  // The text area that fills the window.
  QPlainTextEdit* NotesMemo;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool shown_before_ = false;
};

}  // namespace lumaq
