// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter table's cell editor: a frameless one-line edit that offers every key to the
// table first, so the table keeps Tab and the moving keys, and that tells the table when it
// loses the focus. Pasted or dropped text is cut at its first line break, as a one-line box
// does, so a cell never holds a line break that would split a line of a parameter file.
#pragma once

#include <QLineEdit>

#include <functional>

class QFocusEvent;
class QKeyEvent;

namespace lumaq {

class CellEditor : public QLineEdit {
 public:
  explicit CellEditor(QWidget* parent);

  // Called first for every key press; returns true when the table took the key.
  std::function<bool(QKeyEvent*)> table_key;
  // Called after the editor lost the keyboard focus.
  std::function<void(QFocusEvent*)> focus_lost;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Cuts the text the user just inserted at its first line break.
  void KeepOneLine(const QString& edited);

  // The text before the latest change: the edit announces a user's change before it
  // announces the new text.
  QString shown_;
};

}  // namespace lumaq
