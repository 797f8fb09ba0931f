// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lumaq_application.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>

#include <exception>
#include <optional>

#include "model/failure_text.h"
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

// While it lives, the control takes no focus from the press being delivered.
class NoFocusFromPress {
 public:
  explicit NoFocusFromPress(QWidget* button) : button_(button), policy_(button->focusPolicy()) {
    button_->setFocusPolicy(Qt::NoFocus);
  }
  ~NoFocusFromPress() {
    if (button_) button_->setFocusPolicy(policy_);
  }
  NoFocusFromPress(const NoFocusFromPress&) = delete;
  NoFocusFromPress& operator=(const NoFocusFromPress&) = delete;

 private:
  QPointer<QWidget> button_;
  Qt::FocusPolicy policy_;
};

// Marks the press being delivered; presses delivered inside it (in a modal box) nest.
class PressMark {
 public:
  PressMark(int& mark, int failures) : mark_(mark), outer_(mark) { mark_ = failures; }
  ~PressMark() { mark_ = outer_; }
  PressMark(const PressMark&) = delete;
  PressMark& operator=(const PressMark&) = delete;

 private:
  int& mark_;
  int outer_;
};

}  // namespace

LumaqApplication::LumaqApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setStyle(new TipTimingStyle);
  // Sees each event after the press has moved the focus and before the control gets it.
  installEventFilter(this);
}

bool LumaqApplication::eventFilter(QObject* watched, QEvent* event) {
  // The focus change of this press failed and the error box was shown: the press ends there.
  if (event->type() == QEvent::MouseButtonPress && press_failures_ >= 0 &&
      FailuresShown() != press_failures_) {
    return true;
  }
  return QApplication::eventFilter(watched, event);
}

bool LumaqApplication::notify(QObject* receiver, QEvent* event) {
  try {
    std::optional<PressMark> mark;
    if (event->type() == QEvent::MouseButtonPress) mark.emplace(press_failures_, FailuresShown());
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
      // Buttons and the input and output boxes take the focus from a left press only.
      if (qobject_cast<QAbstractButton*>(receiver) || qobject_cast<QLineEdit*>(receiver)) {
        NoFocusFromPress guard(static_cast<QWidget*>(receiver));
        return QApplication::notify(receiver, event);
      }
    }
    return QApplication::notify(receiver, event);
  } catch (const std::exception& failure) {
    ShowFailure(FailureMessage(failure));
    return false;
  }
}

}  // namespace lumaq
