// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/bevel.h"

#include <QPainter>

namespace lumaq {

// The frame passes mouse events through and takes no focus, so input goes to the widgets it lies
// beneath.
Bevel::Bevel(Shape shape, QWidget* parent) : QWidget(parent), shape_(shape) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void Bevel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor shadow = palette().color(QPalette::Dark);
  const QColor highlight = palette().color(QPalette::Light);
  const int right = width() - 1;
  const int bottom = height() - 1;
  if (shape_ == Shape::Etched) {
    painter.setPen(shadow);
    // The outer outline spans 0 to right-1 and the inner spans 1 to right. The highlight is drawn
    // second, so it covers the shadow where the two overlap.
    painter.drawRect(0, 0, right - 1, bottom - 1);
    painter.setPen(highlight);
    painter.drawRect(1, 1, right - 1, bottom - 1);
    return;
  }
  painter.setPen(shadow);
  painter.drawLine(0, 0, right, 0);
  painter.drawLine(0, 0, 0, bottom);
  // The highlight is drawn after the shadow, so the top-right and bottom-left corners take the
  // highlight colour.
  painter.setPen(highlight);
  painter.drawLine(right, 0, right, bottom);
  painter.drawLine(0, bottom, right, bottom);
}

}  // namespace lumaq
