#include "ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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

}  // namespace lumaq
