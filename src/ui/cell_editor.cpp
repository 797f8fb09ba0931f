// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/cell_editor.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>

#include <algorithm>
#include <limits>  // std::numeric_limits

namespace lumaq {

CellEditor::CellEditor(QWidget* parent) : QLineEdit(parent) {
  setFrame(false);
  // The editor grows with the text without limit.
  setMaxLength(std::numeric_limits<int>::max());
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { KeepOneLine(text); });
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text; });
}

void CellEditor::KeepOneLine(const QString& edited) {
  const QString before = shown_;
  qsizetype prefix = 0;
  const qsizetype shorter = std::min(before.size(), edited.size());
  while (prefix < shorter && before[prefix] == edited[prefix]) ++prefix;
  qsizetype suffix = 0;
  while (suffix < shorter - prefix &&
         before[before.size() - 1 - suffix] == edited[edited.size() - 1 - suffix]) {
    ++suffix;
  }
  QString inserted = edited.mid(prefix, edited.size() - prefix - suffix);
  const qsizetype line_break = inserted.indexOf(QRegularExpression("[\\r\\n]"));
  if (line_break < 0) return;
  inserted.truncate(line_break);
  setText(edited.left(prefix) + inserted + edited.right(suffix));
  setCursorPosition(static_cast<int>(prefix + inserted.size()));
}

bool CellEditor::event(QEvent* event) {
  // Tab never reaches QWidget's focus chain: the table handles it before anything else.
  if (event->type() == QEvent::KeyPress && table_key && table_key(static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  return QLineEdit::event(event);
}

void CellEditor::keyPressEvent(QKeyEvent* event) {
  QLineEdit::keyPressEvent(event);
  // A key the edit ignores must not reach the table as if no editor were open.
  event->accept();
}

void CellEditor::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (focus_lost) focus_lost(event);
}

}  // namespace lumaq
