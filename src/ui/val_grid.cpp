// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/val_grid.h"

#include <qdrawutil.h>  // qDrawWinPanel
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "ui/cell_editor.h"
#include "ui/cell_text.h"

namespace lumaq {

namespace {

// Cells sit on a pitch of 29 pixels across and 20 down: 28 or 19 pixels of cell, then a 1-pixel
// grid line. Everything starts 2 pixels in, inside the sunken frame.
constexpr int kCellWidth = 28;
constexpr int kCellHeight = 19;
constexpr int kLine = 1;
constexpr int kBorder = 2;
constexpr int kTextIndent = 2;
// Row 0 and column 0 are headings; keys and clicks only ever move the current cell to cells from
// index 1 on.
constexpr int kFirstValue = 1;
constexpr int kLastColumn = kGridColumns - 1;
constexpr int kLastRow = kGridRows - 1;

// A key's text counts as typed when every character is printable and neither Ctrl nor Alt
// alone is held (both together are AltGr on some systems).
bool IsTyped(const QKeyEvent& event) {
  const QString text = event.text();
  if (text.isEmpty()) return false;
  const bool ctrl = event.modifiers() & Qt::ControlModifier;
  const bool alt = event.modifiers() & Qt::AltModifier;
  // Ctrl or Alt alone means a command, so Ctrl+A is not typed even though it carries text.
  // Ctrl+Alt together is let through, so AltGr characters can still be entered.
  if (ctrl != alt) return false;
  const QList<uint> codes = text.toUcs4();
  return std::all_of(codes.begin(), codes.end(), [](uint code) { return QChar::isPrint(code); });
}

// A dotted frame of alternate pixels just inside rect.
void DrawDottedFrame(QPainter& painter, const QRect& rect, const QColor& color) {
  painter.setPen(color);
  for (int x = rect.left(); x <= rect.right(); x += 2) {
    painter.drawPoint(x, rect.top());
    painter.drawPoint(x, rect.bottom());
  }
  for (int y = rect.top(); y <= rect.bottom(); y += 2) {
    painter.drawPoint(rect.left(), y);
    painter.drawPoint(rect.right(), y);
  }
}

}  // namespace

// The editor is a child line edit that is shown over the current cell only while an edit is open.
ValGrid::ValGrid(QWidget* parent) : QWidget(parent), editor_(new CellEditor(this)) {
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The size comes only from the cell counts, and the fixed size policy stops layouts from
  // stretching the grid.
  resize(sizeHint());
  editor_->hide();
  // Keys the editor receives go through TableKey with editing set, and its focus loss goes through
  // the same FocusLost as the grid's own.
  editor_->table_key = [this](QKeyEvent* event) { return TableKey(event, true); };
  editor_->focus_lost = [this](QFocusEvent* event) { FocusLost(event); };
}

std::string ValGrid::Cell(int column, int row) const { return cells_.at(column).at(row); }

// Only that cell is repainted. An open editor is neither closed nor refreshed, and no Click is
// raised. If the editor is open on this cell, storing it later builds the cell from this new text
// and the editor's text.
void ValGrid::SetCell(int column, int row, const std::string& text) {
  cells_.at(column).at(row) = text;
  update(CellRect(column, row));
}

int ValGrid::CurrentColumn() const { return current_column_; }
int ValGrid::CurrentRow() const { return current_row_; }
int ValGrid::AnchorColumn() const { return anchor_column_; }
int ValGrid::AnchorRow() const { return anchor_row_; }
bool ValGrid::EditorOpen() const { return editor_open_; }
// Empty while no edit is open, so callers see typed text only during an edit.
QString ValGrid::EditorText() const { return editor_open_ ? editor_->text() : QString(); }

// With a 2-pixel frame on each side, a grid of 6 columns and 10 rows is 6*29+4 = 178 by 10*20+4 =
// 204 pixels.
QSize ValGrid::sizeHint() const {
  return {kGridColumns * (kCellWidth + kLine) + 2 * kBorder,
          kGridRows * (kCellHeight + kLine) + 2 * kBorder};
}

QSize ValGrid::minimumSizeHint() const { return sizeHint(); }

// Example: column 3, row 2 is the 28 x 19 rectangle at (2+3*29, 2+2*20) = (89, 42). The grid line
// to its right and below it is not part of the rectangle.
QRect ValGrid::CellRect(int column, int row) {
  return {kBorder + column * (kCellWidth + kLine), kBorder + row * (kCellHeight + kLine),
          kCellWidth, kCellHeight};
}

// This is the inverse of CellRect, and a point on a grid line maps to the cell left of it or above
// it. Example: (118, 43) gives x=116 and y=41, so column 116/29 = 4 and row 41/20 = 2.
bool ValGrid::CellAt(QPoint point, int* column, int* row) {
  const int x = point.x() - kBorder;
  const int y = point.y() - kBorder;
  // Negative offsets are rejected first, because integer division truncates toward zero and would
  // put x = -10 in column 0.
  if (x < 0 || y < 0) return false;
  *column = x / (kCellWidth + kLine);
  *row = y / (kCellHeight + kLine);
  // Points beyond the last cell give false, but the outputs have been written anyway, so callers
  // must check the result.
  return *column < kGridColumns && *row < kGridRows;
}

// Focus in the editor counts as focus in the table, both for the dotted frame and for deciding
// whether focus really left.
bool ValGrid::TableHasFocus() const { return hasFocus() || editor_->hasFocus(); }

bool ValGrid::event(QEvent* event) {
  // The table keeps Tab and Shift+Tab for itself: they never move the focus to another control.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      // Returning true here means QWidget::event never sees the key and cannot turn it into a move
      // to the next control.
      return true;
    }
  }
  return QWidget::event(event);
}

void ValGrid::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colors = palette();
  // Draws the 2-pixel sunken panel that kBorder leaves room for.
  qDrawWinPanel(&painter, rect(), colors, true);
  // The selection is the block spanned by the anchor and the current cell, whichever way round.
  // Anchor (4,5) with current (2,3) selects columns 2 to 4 and rows 3 to 5.
  const int selection_left = std::min(anchor_column_, current_column_);
  const int selection_right = std::max(anchor_column_, current_column_);
  const int selection_top = std::min(anchor_row_, current_row_);
  const int selection_bottom = std::max(anchor_row_, current_row_);
  for (int column = 0; column < kGridColumns; ++column) {
    for (int row = 0; row < kGridRows; ++row) {
      const QRect cell = CellRect(column, row);
      // Filling one pixel wider and taller paints this cell's right and bottom grid lines in Mid;
      // the cell itself is then filled over the rest.
      painter.fillRect(cell.adjusted(0, 0, kLine, kLine), colors.color(QPalette::Mid));
      QPalette::ColorRole background = QPalette::Base;
      QPalette::ColorRole foreground = QPalette::Text;
      const bool current = column == current_column_ && row == current_row_;
      // Headings keep button colours even inside a selection. The current cell is never
      // highlighted, so it shows in Base colours within a selected block.
      if (column == 0 || row == 0) {
        background = QPalette::Button;
        foreground = QPalette::ButtonText;
      } else if (!current && column >= selection_left && column <= selection_right &&
                 row >= selection_top && row <= selection_bottom) {
        background = QPalette::Highlight;
        foreground = QPalette::HighlightedText;
      }
      painter.fillRect(cell, colors.color(background));
      painter.save();
      // The clip keeps long text from spilling into neighbouring cells. save and restore drop the
      // clip again before the frame is drawn.
      painter.setClipRect(cell);
      painter.setPen(colors.color(foreground));
      painter.drawText(cell.adjusted(kTextIndent, kTextIndent, 0, 0),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                       CellDisplayText(cells_[column][row]));
      painter.restore();
      // The dotted frame goes over the text, and only while the table or its editor has focus.
      // focusInEvent and focusOutEvent repaint the current cell so that it appears and disappears.
      if (current && TableHasFocus()) DrawDottedFrame(painter, cell, colors.color(QPalette::Text));
    }
  }
}

// Returns true when the table took the key. It returns false only while editing, for keys the line
// edit should handle itself: Left, Right, Home, End, Backspace and anything not listed.
// keyPressEvent then passes those on to the editor. Outside editing every key is taken, even ones
// that do nothing.
bool ValGrid::TableKey(QKeyEvent* event, bool editing) {
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  bool shift = modifiers & Qt::ShiftModifier;
  const bool ctrl = modifiers & Qt::ControlModifier;
  const bool alt = modifiers & Qt::AltModifier;
  int key = event->key();
  // Shift+Tab arrives as Backtab; folding it into Tab with shift set lets one case serve both.
  if (key == Qt::Key_Backtab) {
    key = Qt::Key_Tab;
    shift = true;
  }
  const int column = current_column_;
  const int row = current_row_;
  switch (key) {
    // Tab walks the value cells row by row and wraps around. From the last column it goes to
    // column 1 of the next row, and from the last row back to row 1; Shift+Tab walks the other
    // way. With 6 columns, Tab at (5,2) goes to (1,3). Tab never extends the selection.
    case Qt::Key_Tab:
      if (ctrl || alt) return true;
      if (shift) {
        if (column > kFirstValue) {
          MoveByKey(column - 1, row, false);
        } else {
          MoveByKey(kLastColumn, row > kFirstValue ? row - 1 : kLastRow, false);
        }
      } else if (column < kLastColumn) {
        MoveByKey(column + 1, row, false);
      } else {
        MoveByKey(kFirstValue, row < kLastRow ? row + 1 : kFirstValue, false);
      }
      return true;
    case Qt::Key_Up:
      // Ctrl+Up and Ctrl+Down are swallowed without moving. At the edge the clamped target is the
      // current cell, so MoveByKey does nothing.
      if (!ctrl) MoveByKey(column, std::max(row - 1, kFirstValue), shift);
      return true;
    case Qt::Key_Down:
      if (!ctrl) MoveByKey(column, std::min(row + 1, kLastRow), shift);
      return true;
    case Qt::Key_PageUp:
      MoveByKey(column, kFirstValue, shift);
      return true;
    case Qt::Key_PageDown:
      MoveByKey(column, kLastRow, shift);
      return true;
    case Qt::Key_Left:
      // While editing, these keys move the caret in the editor instead of the current cell.
      if (editing) return false;
      MoveByKey(ctrl ? kFirstValue : std::max(column - 1, kFirstValue), row, shift);
      return true;
    case Qt::Key_Right:
      if (editing) return false;
      MoveByKey(ctrl ? kLastColumn : std::min(column + 1, kLastColumn), row, shift);
      return true;
    case Qt::Key_Home:
      if (editing) return false;
      MoveByKey(kFirstValue, ctrl ? kFirstValue : row, shift);
      return true;
    case Qt::Key_End:
      if (editing) return false;
      MoveByKey(kLastColumn, ctrl ? kLastRow : row, shift);
      return true;
    // During an edit Enter stores it and stays on the cell. Otherwise it opens the editor with all
    // its text selected.
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (editing) {
        StoreEditor();
      } else {
        OpenEditor(EditorStart::kAllSelected);
      }
      return true;
    // During an edit, F2 drops the selection and puts the caret at the end, so typing appends.
    case Qt::Key_F2:
      if (editing) {
        editor_->deselect();
        editor_->end(false);
      } else {
        OpenEditor(EditorStart::kCaretAtEnd);
      }
      return true;
    case Qt::Key_Escape:
      // There is no undo: Escape neither closes the editor nor restores the text.
      return true;
    // Outside an edit, Backspace opens the editor with all its text selected and deletes it,
    // leaving the editor empty.
    case Qt::Key_Backspace:
      if (editing) return false;
      OpenEditor(EditorStart::kAllSelected);
      editor_->backspace();
      return true;
    default:
      if (editing) return false;
      // A printable key opens the editor and replaces the cell's whole text with what was typed;
      // any other key is swallowed.
      if (IsTyped(*event)) {
        OpenEditor(EditorStart::kAllSelected);
        editor_->insert(event->text());
      }
      return true;
  }
}

void ValGrid::keyPressEvent(QKeyEvent* event) {
  event->accept();
  // The table sees the key first. Only a key it refuses during an edit goes on to the editor. The
  // earlier accept() keeps keys from reaching the parent either way.
  if (!TableKey(event, editor_open_) && editor_open_) {
    QCoreApplication::sendEvent(editor_, event);
  }
}

// Loads the display text, not the stored bytes.
void ValGrid::OpenEditor(EditorStart start) {
  editor_->setText(CellDisplayText(cells_[current_column_][current_row_]));
  editor_->setGeometry(CellRect(current_column_, current_row_));
  editor_open_ = true;
  editor_->show();
  // Focus goes into the editor only if the grid already has it, so opening never pulls focus away
  // from another control.
  if (hasFocus()) editor_->setFocus(Qt::OtherFocusReason);
  if (start == EditorStart::kAllSelected) {
    editor_->selectAll();
  } else {
    editor_->deselect();
    editor_->end(false);
  }
}

// Returns whether an edit was open. Press uses that to decide whether to reopen the editor on
// release.
bool ValGrid::StoreEditor() {
  if (!editor_open_) return false;
  std::string& cell = cells_[current_column_][current_row_];
  cell = CellBytesAfterEdit(cell, editor_->text());
  editor_open_ = false;
  // Hand the focus back before hiding, or Qt would pass it on to the next control. When the
  // focus already went elsewhere, the table must not take it back.
  if (window()->focusWidget() == editor_) setFocus(Qt::OtherFocusReason);
  editor_->hide();
  update(CellRect(current_column_, current_row_));
  return true;
}

// A move onto the current cell does nothing, so an arrow at the edge neither stores the edit nor
// raises Click.
void ValGrid::MoveByKey(int column, int row, bool keep_anchor) {
  if (column == current_column_ && row == current_row_) return;
  // The edit must be stored before the current cell changes, because StoreEditor writes to
  // whichever cell is current.
  StoreEditor();
  current_column_ = column;
  current_row_ = row;
  // Without keep_anchor the selection collapses to the new cell. With Shift held the anchor stays,
  // and the block grows or shrinks.
  if (!keep_anchor) {
    anchor_column_ = column;
    anchor_row_ = row;
  }
  update();
  emit Click();
}

void ValGrid::Press(QMouseEvent* event, bool double_click) {
  // Any open edit is stored first, whatever the press turns out to be.
  const bool stored = StoreEditor();
  reopen_on_release_ = false;
  int column = 0;
  int row = 0;
  const bool value_cell = CellAt(event->position().toPoint(), &column, &row) &&
                          column >= kFirstValue && row >= kFirstValue;
  const bool on_current = value_cell && column == current_column_ && row == current_row_;
  // A press on another value cell first collapses the selection by putting the anchor on the old
  // current cell.
  if (value_cell && !on_current) {
    anchor_column_ = current_column_;
    anchor_row_ = current_row_;
    update();
  }
  // A right click, a double click, or a press outside the value cells stops here. If such a press
  // closed an edit, the release reopens the editor on the same cell, now holding the stored text.
  if (double_click || event->button() != Qt::LeftButton || !value_cell) {
    reopen_on_release_ = stored;
    return;
  }
  // A left press on the current cell opens the editor with all its text selected; on another value
  // cell it makes that cell current and the only one selected.
  if (on_current) {
    OpenEditor(EditorStart::kAllSelected);
  } else {
    current_column_ = anchor_column_ = column;
    current_row_ = anchor_row_ = row;
    update();
  }
  emit Click();
}

void ValGrid::mousePressEvent(QMouseEvent* event) {
  event->accept();
  Press(event, false);
}

void ValGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click: it stores like any press, but neither moves the
  // current cell nor opens the editor nor raises Click.
  event->accept();
  Press(event, true);
}

void ValGrid::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (!reopen_on_release_) return;
  reopen_on_release_ = false;
  // Reopens only while the grid still has focus and nothing opened the editor since the press.
  if (hasFocus() && !editor_open_) OpenEditor(EditorStart::kAllSelected);
}

void ValGrid::focusInEvent(QFocusEvent*) { update(CellRect(current_column_, current_row_)); }

// Repaints the current cell so its dotted frame goes, then applies the same test as the editor's
// own focus loss.
void ValGrid::focusOutEvent(QFocusEvent* event) {
  update(CellRect(current_column_, current_row_));
  FocusLost(event);
}

void ValGrid::FocusLost(QFocusEvent* event) {
  // Switching to another window or opening a pop-up keeps the focus within this window.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
    return;
  }
  const QWidget* now = QApplication::focusWidget();
  // The edit stays open when focus moves between the grid and its editor, goes nowhere, or goes to
  // another window. Only focus that passes to another widget of this window stores the edit and
  // raises Exit.
  if (now == nullptr || now == this || now == editor_ || now->window() != window()) return;
  StoreEditor();
  update();
  emit Exit();
}

}  // namespace lumaq
