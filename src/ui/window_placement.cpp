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
#include <functional>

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
class PlaceWhenFramed : public QObject {
 public:
  // `place` gives the outer window's top-left corner for its outer size.
  PlaceWhenFramed(QWidget* window, std::function<QPoint(QSize)> place)
      : QObject(window), window_(window), place_(std::move(place)) {
    window->installEventFilter(this);
    if (QWindow* native = window->windowHandle()) native->installEventFilter(this);
    timer_.setInterval(kPollMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] {
      if (!PlaceIfFramed() && ++polls_ >= kPolls) Stop();
    });
    timer_.start();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if ((watched == window_ || watched == window_->windowHandle()) &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
         event->type() == QEvent::Expose))
      PlaceIfFramed();
    return QObject::eventFilter(watched, event);
  }

 private:
  // Long enough for a window manager under load; a window without a frame stays where it is.
  static constexpr int kPollMilliseconds = 50;
  static constexpr int kPolls = 60;

  bool PlaceIfFramed() {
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
    native->setFramePosition(place_(outer));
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
  std::function<QPoint(QSize)> place_;
  QTimer timer_;
  int polls_ = 0;
  bool stopped_ = false;
};

}  // namespace

void CenterOnScreenWithFrame(QWidget* window) {
  CenterOnScreen(window);
  if (window->frameGeometry().size() == window->size())
    new PlaceWhenFramed(window, [window](QSize outer) {
      QScreen* screen = window->screen();
      return CenteredPosition(outer, screen ? screen->geometry() : QRect());
    });
}

namespace {

int OverlapArea(const QRect& a, const QRect& b) {
  const QRect both = a.intersected(b);
  return both.isEmpty() ? 0 : both.width() * both.height();
}

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

}  // namespace

QRect PlaceBeside(const QRect& main, QSize wanted, const QSize& minimum, const QRect& screen) {
  wanted = wanted.boundedTo(screen.size());
  // The room on each side of the main window, within the screen, a small gap left between them
  // (a frame may be reported a pixel short).
  constexpr int kGap = 6;
  const int right = screen.right() - main.right() - kGap;
  const int left = main.left() - screen.left() - kGap;
  const int below = screen.bottom() - main.bottom() - kGap;
  const int above = main.top() - screen.top() - kGap;
  // A side fits when the window keeps at least its minimum size there; the roomier side wins.
  const int side_room = std::max(right, left);
  if (side_room >= minimum.width()) {
    const int width = std::min(wanted.width(), side_room);
    const int x = right >= left ? main.right() + 1 + kGap : main.left() - kGap - width;
    const int y = Clamp(main.top(), screen.top(), screen.bottom() + 1 - wanted.height());
    return QRect(x, y, width, wanted.height());
  }
  const int level_room = std::max(below, above);
  if (level_room >= minimum.height()) {
    const int height = std::min(wanted.height(), level_room);
    const int y = below >= above ? main.bottom() + 1 + kGap : main.top() - kGap - height;
    const int x = Clamp(main.left(), screen.left(), screen.right() + 1 - wanted.width());
    return QRect(x, y, wanted.width(), height);
  }
  // No room anywhere: of the corners and edges of the screen, where it covers least.
  QRect best;
  int least = -1;
  for (const int x : {screen.left(), screen.right() + 1 - wanted.width(),
                      screen.left() + (screen.width() - wanted.width()) / 2})
    for (const int y : {screen.top(), screen.bottom() + 1 - wanted.height(),
                        screen.top() + (screen.height() - wanted.height()) / 2}) {
      const QRect here(QPoint(x, y), wanted);
      const int covered = OverlapArea(here, main);
      if (least < 0 || covered < least) least = covered, best = here;
    }
  return best;
}

void PlaceBesideWithFrame(QWidget* window, const QWidget* main, const QSize& minimum) {
  QScreen* screen = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect main_outer = main->frameGeometry();
  // The charts' frame is not known before they are mapped: the main window's stands in.
  const QSize frame = main_outer.size() - main->size();
  const QRect outer = PlaceBeside(main_outer, window->size() + frame, minimum + frame, area);
  window->resize(outer.size() - frame);
  window->move(outer.topLeft());
  if (window->frameGeometry().size() == window->size())
    new PlaceWhenFramed(window, [main, minimum, area](QSize framed) {
      return PlaceBeside(main->frameGeometry(), framed, minimum, area).topLeft();
    });
}

}  // namespace lumaq
