#include "ui/lumaq_application.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>

#include <exception>

#include "ui/error_box.h"

namespace lumaq {

namespace {

// The platform's style with the program's tip delay.
class TipTimingStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return 500;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// While it lives, the button takes no focus from the press being delivered.
class NoFocusFromPress {
 public:
  explicit NoFocusFromPress(QAbstractButton* button)
      : button_(button), policy_(button->focusPolicy()) {
    button_->setFocusPolicy(Qt::NoFocus);
  }
  ~NoFocusFromPress() {
    if (button_) button_->setFocusPolicy(policy_);
  }
  NoFocusFromPress(const NoFocusFromPress&) = delete;
  NoFocusFromPress& operator=(const NoFocusFromPress&) = delete;

 private:
  QPointer<QAbstractButton> button_;
  Qt::FocusPolicy policy_;
};

}  // namespace

LumaqApplication::LumaqApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setStyle(new TipTimingStyle);
}

bool LumaqApplication::notify(QObject* receiver, QEvent* event) {
  try {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
      if (auto* button = qobject_cast<QAbstractButton*>(receiver)) {
        NoFocusFromPress guard(button);
        return QApplication::notify(receiver, event);
      }
    }
    return QApplication::notify(receiver, event);
  } catch (const std::exception& failure) {
    ShowFailure(failure.what());
    return false;
  }
}

}  // namespace lumaq
