// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the window takes from the user while a press of Run runs: Escape, and a request to close
// the main window (its close button, the window manager's close key). Either stops the run
// after the current year; a close request then closes the program. Every other key, click,
// wheel turn or close request is dropped, so nothing else can start or change during the run.
//
// The run holds the event loop; the stopper lets it turn, a few times a second, when the run
// polls after a year, so the window paints its progress and sees those two requests.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include "model/run_observer.h"

class QWidget;

namespace lumaq {

class RunStopper : public QObject, public RunObserver {
 public:
  // Watches the application's events while it lives; `main_window` is the window whose close
  // request stops and closes. Make one for each press and let it go when the press ends.
  explicit RunStopper(QWidget* main_window);
  ~RunStopper() override;
  RunStopper(const RunStopper&) = delete;
  RunStopper& operator=(const RunStopper&) = delete;

  // Lets pending events through, at most every kTurnMilliseconds.
  void Poll() override;
  // Whether Escape or a close request came.
  bool StopRequested() override { return stop_requested_; }

  // Whether the user asked to close the main window during the run.
  bool CloseRequested() const { return close_requested_; }

  // How often the event loop turns during a run.
  static constexpr int kTurnMilliseconds = 40;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> main_window_;
  QElapsedTimer since_turn_;
  int calls_ = 0;
  bool stop_requested_ = false;
  bool close_requested_ = false;
};

}  // namespace lumaq
