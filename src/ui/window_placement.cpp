// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QObject>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace lumaq {

QPoint CenteredPosition(const QSize& outerSize, const QRect& screen) {
  const int left = std::max(0, (screen.width() - outerSize.width()) / 2);
  const int top = std::max(0, (screen.height() - outerSize.height()) / 2);
  return screen.topLeft() + QPoint(left, top);
}

void CenterOnScreen(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // Before the window is first mapped its frame is unknown; the frame the window manager adds
  // is small against the screen, so the client size stands in for the outer size then.
  window->move(CenteredPosition(window->frameGeometry().size(), screen->geometry()));
}

namespace {

// Watches the window until its frame is known, centres it once more and goes. The frame is
// often known when the window is first exposed; but the widget itself sees no event then (nor a
// move when the window manager keeps the client where it was asked to be), and the window
// manager may publish the frame only after the window is exposed, which no event reports. So
// the native window is watched too, and the frame looked at on a timer for a short while.
class CenterWhenFramed : public QObject {
 public:
  explicit CenterWhenFramed(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
    if (QWindow* native = window->windowHandle()) native->installEventFilter(this);
    timer_.setInterval(kPollMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] {
      if (!CenterIfFramed() && ++polls_ >= kPolls) Stop();
    });
    timer_.start();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if ((watched == window_ || watched == window_->windowHandle()) &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
         event->type() == QEvent::Expose))
      CenterIfFramed();
    return QObject::eventFilter(watched, event);
  }

 private:
  // Long enough for a window manager under load; a window without a frame stays where it is.
  static constexpr int kPollMilliseconds = 50;
  static constexpr int kPolls = 60;

  bool CenterIfFramed() {
    // The native window's margins, not the widget's frame: the widget may keep the frame it
    // read while the window manager was still building it, smaller than the window inside.
    QWindow* native = window_->windowHandle();
    QScreen* screen = window_->screen();
    if (stopped_ || !native || !screen) return false;
    const QMargins margins = native->frameMargins();
    if (margins.isNull() || margins.left() < 0 || margins.top() < 0 || margins.right() < 0 ||
        margins.bottom() < 0)
      return false;
    // The frame's own corner is given, so the window manager, which drew the frame, places it.
    const QSize outer = native->size().grownBy(margins);
    native->setFramePosition(CenteredPosition(outer, screen->geometry()));
    Stop();
    return true;
  }

  void Stop() {
    stopped_ = true;
    timer_.stop();
    window_->removeEventFilter(this);
    if (QWindow* native = window_->windowHandle()) native->removeEventFilter(this);
    deleteLater();
  }

  QWidget* window_;
  QTimer timer_;
  int polls_ = 0;
  bool stopped_ = false;
};

}  // namespace

void CenterOnScreenWithFrame(QWidget* window) {
  CenterOnScreen(window);
  if (window->frameGeometry().size() == window->size()) new CenterWhenFramed(window);
}

}  // namespace lumaq
