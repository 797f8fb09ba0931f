// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter table: 17 x 5 text cells, column 0 and row 0 as headings, the other 64 value
// cells edited through a one-line cell editor that opens over the current cell.
//
// An edit becomes the cell's text only when the current cell moves, when a mouse button is
// pressed on the table outside the editor, when Enter is pressed in the editor, and when the
// focus leaves the table. The table raises Click on every left press on a value cell and after
// every keyboard move of the current cell, and Exit when the focus passes to another control
// of its window; the main window resets the model on both.
#pragma once

#include <QWidget>

#include <array>
#include <string>

#include "model/window_surface.h"

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;

namespace lumaq {

class CellEditor;

class ValGrid : public QWidget {
  Q_OBJECT

 public:
  explicit ValGrid(QWidget* parent = nullptr);

  // The bytes of cell (column, row): what SetCell wrote, unchanged unless the user edited the
  // cell, whose text is then stored as UTF-8. Throws std::out_of_range outside the table.
  std::string Cell(int column, int row) const;
  // Writes a cell from code; raises neither event and leaves an open editor as it is.
  // Throws std::out_of_range outside the table.
  void SetCell(int column, int row, const std::string& text);

  // The current cell, always one of the value cells (columns 1 to 16, rows 1 to 4).
  int CurrentColumn() const;
  int CurrentRow() const;
  // The anchor of the range selection, also always a value cell.
  int AnchorColumn() const;
  int AnchorRow() const;
  // True while the cell editor is open over the current cell.
  bool EditorOpen() const;
  // The text in the open editor (empty when none is open).
  QString EditorText() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // A left press on a value cell, or a keyboard move of the current cell.
  void Click();
  // The focus passed from the table to another control of the same window, after an open
  // edit was stored.
  void Exit();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  enum class EditorStart { kAllSelected, kCaretAtEnd };

  // The rectangle of cell (column, row), without the lines right of and below it.
  static QRect CellRect(int column, int row);
  // The cell under a point; the line right of and below a cell belongs to it. False on the
  // border.
  static bool CellAt(QPoint point, int* column, int* row);

  bool TableHasFocus() const;
  // Handles a key of the table; editing tells whether the editor has it. False when the key
  // belongs to the editor.
  bool TableKey(QKeyEvent* event, bool editing);
  void OpenEditor(EditorStart start);
  // Stores an open editor's text into the current cell and closes the editor; false when
  // no editor was open.
  bool StoreEditor();
  // A keyboard move: stores, moves and raises Click, unless the cell stays where it is.
  void MoveByKey(int column, int row, bool keep_anchor);
  // A press of any button outside the editor; double_click tells the second press of a
  // double click.
  void Press(QMouseEvent* event, bool double_click);
  void FocusLost(QFocusEvent* event);

  std::array<std::array<std::string, kGridRows>, kGridColumns> cells_;
  CellEditor* editor_;
  bool editor_open_ = false;
  // A press stored an open editor that opens again when the button is released.
  bool reopen_on_release_ = false;
  int current_column_ = 1;
  int current_row_ = 1;
  int anchor_column_ = 1;
  int anchor_row_ = 1;
};

}  // namespace lumaq
