// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A decorating frame that lies beneath the labels and takes no input.
#pragma once

#include <QWidget>

namespace lumaq {

class Bevel : public QWidget {
  Q_OBJECT

 public:
  // Etched: two outlines one pixel apart, the outer in the shadow colour and the inner in the
  // highlight colour. Sunken: one outline, top and left in shadow, bottom and right in highlight.
  enum class Shape { Etched, Sunken };

  Bevel(Shape shape, QWidget* parent);

  Shape shape() const { return shape_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Shape shape_;
};

}  // namespace lumaq
