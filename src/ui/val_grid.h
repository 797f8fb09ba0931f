// The parameter table: 17 x 5 text cells, column 0 and row 0 as headings, the other 64 cells
// edited through a one-line cell editor. It raises Click and Exit, which reset the model.
#pragma once

#include <QWidget>

#include <array>
#include <string>

#include "model/window_surface.h"

namespace lumaq {

class ValGrid : public QWidget {
  Q_OBJECT

 public:
  explicit ValGrid(QWidget* parent = nullptr);

  // The bytes of cell (column, row): what was written by SetCell, or the UTF-8 of an edit.
  std::string Cell(int column, int row) const;
  // Writes a cell from code; raises neither event.
  void SetCell(int column, int row, const std::string& text);

  // The current cell, always one of the value cells (columns 1 to 16, rows 1 to 4).
  int CurrentColumn() const;
  int CurrentRow() const;
  // True while the cell editor is open over the current cell.
  bool EditorOpen() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // A left press on a value cell, or a keyboard move of the current cell.
  void Click();
  // The focus passed from the table to another control of the same window, after an open
  // edit was stored.
  void Exit();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<std::array<std::string, kGridRows>, kGridColumns> cells_;
  int current_column_ = 1;
  int current_row_ = 1;
};

}  // namespace lumaq
