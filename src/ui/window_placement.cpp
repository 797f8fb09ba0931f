#include "ui/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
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

namespace {

// Watches the window until its frame is known, centres it once more and goes.
class CenterWhenFramed : public QObject {
 public:
  explicit CenterWhenFramed(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                               event->type() == QEvent::Expose)) {
      if (window_->frameGeometry().size() != window_->size()) {
        window_->removeEventFilter(this);
        CenterOnScreen(window_);
        deleteLater();
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* window_;
};

}  // namespace

void CenterOnScreenWithFrame(QWidget* window) {
  CenterOnScreen(window);
  if (window->frameGeometry().size() == window->size()) new CenterWhenFramed(window);
}

}  // namespace lumaq
