// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reaches a widget of a window by its name, as the window's own controls are named; a name the
// window lacks ends the test at once with the name, rather than with a null pointer.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <QtGlobal>

#include "ui/val_grid.h"

namespace lumaq {

// The child of `window` of class T with that name.
template <class T = QWidget>
T* Child(const QWidget& window, const char* name) {
  T* child = window.findChild<T*>(QString::fromLatin1(name));
  if (!child) qFatal("the window has no %s named %s", T::staticMetaObject.className(), name);
  return child;
}

// The box, button or label of `window` with that name.
inline QLineEdit* Box(const QWidget& window, const char* name) {
  return Child<QLineEdit>(window, name);
}
inline QPushButton* Button(const QWidget& window, const char* name) {
  return Child<QPushButton>(window, name);
}
inline QLabel* Label(const QWidget& window, const char* name) {
  return Child<QLabel>(window, name);
}

// The parameter table of the main window.
inline ValGrid* Grid(const QWidget& window) { return Child<ValGrid>(window, "ValGrid"); }

}  // namespace lumaq
