// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: the platform's event loop with the program's own rules on top.
//
// - The catch-all: a failure escaping any event is shown in the error box (error_box.h) and the
//   loop goes on. The handlers of the windows run inside RunHandler themselves; this is the net
//   for anything else.
// - Push buttons and the input and output boxes take the focus from a left press only, so a
//   right or middle press on one of them never takes the focus from the table.
// - A mouse press whose focus change failed (the table's exit event) goes no further: the
//   control it was meant for is neither pressed nor clicked, and no button stays down behind
//   the error box.
// - Tips appear after 500 ms.
#pragma once

#include <QApplication>

namespace lumaq {

class LumaqApplication : public QApplication {
  Q_OBJECT

 public:
  LumaqApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The count of failures when the mouse press being delivered arrived; -1 outside a press.
  int press_failures_ = -1;
};

}  // namespace lumaq
