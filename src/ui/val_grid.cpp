#include "ui/val_grid.h"

#include <qdrawutil.h>  // qDrawWinPanel
#include <QPainter>

namespace lumaq {

namespace {

constexpr int kCellWidth = 28;
constexpr int kCellHeight = 19;
constexpr int kBorder = 2;

}  // namespace

ValGrid::ValGrid(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

std::string ValGrid::Cell(int column, int row) const { return cells_.at(column).at(row); }

void ValGrid::SetCell(int column, int row, const std::string& text) {
  cells_.at(column).at(row) = text;
  update();
}

int ValGrid::CurrentColumn() const { return current_column_; }
int ValGrid::CurrentRow() const { return current_row_; }
bool ValGrid::EditorOpen() const { return false; }

QSize ValGrid::sizeHint() const {
  return {kGridColumns * (kCellWidth + 1) + 2 * kBorder,
          kGridRows * (kCellHeight + 1) + 2 * kBorder};
}
QSize ValGrid::minimumSizeHint() const { return sizeHint(); }

void ValGrid::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  qDrawWinPanel(&painter, rect(), pal, true);
  for (int c = 0; c < kGridColumns; ++c) {
    for (int r = 0; r < kGridRows; ++r) {
      const QRect cell(kBorder + c * (kCellWidth + 1), kBorder + r * (kCellHeight + 1), kCellWidth,
                       kCellHeight);
      painter.fillRect(cell.adjusted(0, 0, 1, 1), pal.color(QPalette::Mid));
      painter.fillRect(cell, pal.color(c == 0 || r == 0 ? QPalette::Button : QPalette::Base));
      painter.save();
      painter.setClipRect(cell);
      painter.drawText(cell.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                       QString::fromUtf8(cells_[c][r]));
      painter.restore();
    }
  }
}

}  // namespace lumaq
