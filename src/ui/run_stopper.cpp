// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/run_stopper.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace lumaq {

namespace {

// Input the user makes; none of it may reach a control during a run.
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::InputMethod:
    case QEvent::ToolTip:
    case QEvent::WhatsThis:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
      return true;
    default:
      return false;
  }
}

// A window the user can ask to close; tips and pop-ups close themselves.
bool IsUserWindow(QObject* object) {
  Qt::WindowType type = Qt::Widget;
  if (auto* widget = qobject_cast<QWidget*>(object)) {
    if (!widget->isWindow()) return false;
    type = widget->windowType();
  } else if (auto* window = qobject_cast<QWindow*>(object)) {
    type = window->type();
  } else {
    return false;
  }
  return type == Qt::Window || type == Qt::Dialog;
}

}  // namespace

RunStopper::RunStopper(QWidget* main_window) : main_window_(main_window) {
  since_turn_.start();
  // Application filters installed last see the events first: before the program's own rules.
  QCoreApplication::instance()->installEventFilter(this);
}

RunStopper::~RunStopper() { QCoreApplication::instance()->removeEventFilter(this); }

void RunStopper::Poll() {
  // A year can take well under a microsecond: read the clock only every 16th year.
  if (!stop_requested_ && (++calls_ & 15) == 0 && since_turn_.elapsed() >= kTurnMilliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    since_turn_.restart();
  }
}

bool RunStopper::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::ShortcutOverride) {
    // Taken as the key's own: no shortcut fires; the key press itself follows and is dropped.
    event->accept();
    return true;
  }
  if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    stop_requested_ = true;
  if (type == QEvent::Close && IsUserWindow(watched)) {
    // The window stays until the run has shown its results.
    event->ignore();
    const bool main =
        main_window_ && (watched == main_window_.data() || watched == main_window_->windowHandle());
    if (main) stop_requested_ = close_requested_ = true;
    return true;
  }
  return IsUserInput(type);
}

}  // namespace lumaq
