// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <exception>

#include "model/failure_text.h"
#include "ui/app_title.h"
#include "ui/text_bytes.h"

namespace lumaq {

namespace {

void ShowMessageBox(const QString& caption, const QString& text) {
  // Application modal: every window of the program waits until OK is pressed, and the window
  // that was active becomes active again.
  QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok,
                  QApplication::activeWindow());
  // A message is shown as it stands, never read as markup.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

int& FailureCount() {
  static int count = 0;
  return count;
}

ErrorBoxShower& Shower() {
  static ErrorBoxShower shower = ShowMessageBox;
  return shower;
}

}  // namespace

void SetErrorBoxShower(ErrorBoxShower shower) {
  Shower() = shower ? std::move(shower) : ErrorBoxShower(ShowMessageBox);
}

int FailuresShown() { return FailureCount(); }

void ShowFailure(const std::string& message) {
  ++FailureCount();
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  Shower()(ApplicationTitle(), FromBytes(ErrorBoxText(message)));
}

void RunHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& failure) {
    ShowFailure(FailureMessage(failure));
  }
}

}  // namespace lumaq
