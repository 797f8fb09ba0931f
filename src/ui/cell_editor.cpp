#include "ui/cell_editor.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <limits>  // std::numeric_limits

namespace lumaq {

CellEditor::CellEditor(QWidget* parent) : QLineEdit(parent) {
  setFrame(false);
  // The editor grows with the text without limit.
  setMaxLength(std::numeric_limits<int>::max());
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
