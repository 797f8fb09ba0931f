// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the parameter table with real key and mouse events in a small window that also holds
// a push button and a line edit, and records every Click, Exit and button signal in order,
// with the table's cells as they were when the signal came.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ui/cell_text.h"
#include "ui/val_grid.h"

namespace lumaq {
namespace {

using Cells = std::array<std::array<std::string, kGridRows>, kGridColumns>;

// One signal as the test window saw it.
struct Seen {
  QString what;  // "Click", "Exit", "Pressed" (the button) or "Clicked" (the button)
  // Current cell of the table when the signal arrived. This is the cell after any move, not the
  // cell that was being edited.
  int column = 0;
  int row = 0;
  // Whether the table's editor was still open at signal time. Lets a test tell "store, close, then
  // signal" from "open, then signal".
  bool editor_open = false;
  // Indexed [column][row], the same order as Cell and SetCell take their arguments.
  Cells cells;
};

// The middle of cell (column, row): 2 px of border, then cells of 28 x 19 px plus a 1-px line.
QPoint CellCenter(int column, int row) { return {2 + column * 29 + 14, 2 + row * 20 + 9}; }

}  // namespace

// Each private slot is a QtTest test function, and a slot's _data twin supplies its rows. QtTest
// calls init before and cleanup after every function and every data row. So each row starts from a
// fresh window: the table has the focus, (1, 1) is current, no editor is open and seen_ is empty.
class ValGridTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void startsAtFirstValueCell();
  void typeThenClickAnotherCell();
  void typeThenTab_data();
  void typeThenTab();
  void typeThenClickButton();
  void typeThenEnter_data();
  void typeThenEnter();
  void keys_data();
  void keys();
  void rangeSelection();
  void tabCycle_data();
  void tabCycle();
  void editorOpening_data();
  void editorOpening();
  void pressOutsideCells_data();
  void pressOutsideCells();
  void rightPress();
  void leftPressOnCurrentCell();
  void pressInsideEditor();
  void doubleClick_data();
  void doubleClick();
  void dragSelectsNothing();
  void clickFromAnotherControl();
  void windowSwitchIsNoExit();
  void popupIsNoExit();
  void focusMovedByCode();
  void setCellRaisesNothing();
  void bytesRoundTrip();
  void longText();
  void pasteKeepsOneLine_data();
  void pasteKeepsOneLine();
  void cellTextOfBytes_data();
  void cellTextOfBytes();

 private:
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void Type(const QString& text);
  // Mouse actions through the window, as the platform delivers them.
  void Mouse(QTest::MouseAction action, QWidget* widget, QPoint pos,
             Qt::MouseButton button = Qt::LeftButton);
  // Clicks through the window like any other mouse action, so the same focus change a real click
  // causes happens here too.
  void ClickCell(int column, int row) { Mouse(QTest::MouseClick, grid_, CellCenter(column, row)); }
  // Makes (column, row) current by a click and forgets the events so far.
  void GoTo(int column, int row);
  void Record(const QString& what);
  QStringList Names() const;
  QWidget* Focus() const { return QApplication::focusWidget(); }

  // Owns the top-level window. The table, button and line edit are its children, so resetting it
  // deletes all three, and the raw pointers below dangle until init sets them again.
  std::unique_ptr<QWidget> window_;
  ValGrid* grid_ = nullptr;
  QPushButton* button_ = nullptr;
  QLineEdit* line_ = nullptr;
  // Signals in the order they arrived. Tests clear it after setup steps so that only the events
  // under test are counted.
  std::vector<Seen> seen_;
};

void ValGridTest::init() {
  window_ = std::make_unique<QWidget>();
  window_->resize(640, 200);
  grid_ = new ValGrid(window_.get());
  grid_->move(20, 20);
  button_ = new QPushButton("Run", window_.get());
  // The button and line edit sit below the table, which ends at y = 20 + 104 = 124. Clicks on them
  // therefore never land on a cell.
  button_->setGeometry(20, 150, 73, 25);
  line_ = new QLineEdit("1", window_.get());
  line_->setGeometry(120, 150, 41, 24);
  // The table as the program fills it at start-up.
  for (int column = 1; column < kGridColumns; ++column) {
    grid_->SetCell(column, 0, "  " + std::to_string(column - 1));
    for (int row = 1; row < kGridRows; ++row) grid_->SetCell(column, row, "0");
  }
  for (int row = 1; row < kGridRows - 1; ++row) grid_->SetCell(0, row, "   %");
  grid_->SetCell(0, 4, " 1");
  // The lambdas snapshot the table at the moment a signal comes, so a test can see whether an edit
  // was stored before the signal was raised.
  connect(grid_, &ValGrid::Click, this, [this] { Record("Click"); });
  connect(grid_, &ValGrid::Exit, this, [this] { Record("Exit"); });
  connect(button_, &QPushButton::pressed, this, [this] { Record("Pressed"); });
  connect(button_, &QPushButton::clicked, this, [this] { Record("Clicked"); });
  // Focus only goes to widgets of the active window. The wait makes sure the window is active
  // before setFocus and the focus check run.
  window_->show();
  window_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  grid_->setFocus(Qt::ActiveWindowFocusReason);
  QCOMPARE(Focus(), grid_);
  // Drops anything raised while the table was filled and focused, so each test counts from zero.
  seen_.clear();
}

void ValGridTest::cleanup() {
  // Deleting the window also deletes every child widget and, with them, the signal connections
  // made in init.
  window_.reset();
  seen_.clear();
}

// Sends one press and release to whichever widget holds the focus. With the editor open, the key
// therefore reaches the editor, not the table.
void ValGridTest::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* focus = Focus();
  QVERIFY(focus != nullptr);
  QTest::keyClick(focus, key, modifiers);
}

void ValGridTest::Type(const QString& text) {
  for (const QChar c : text) {
    QWidget* focus = Focus();
    QVERIFY(focus != nullptr);
    // Key_unknown with a text makes each event a typed character with no key code. The focus is
    // looked up again for every character, because the first one may open the editor and move the
    // focus into it.
    QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// Positions are given in the widget's own coordinates and mapped to the top-level window, then
// sent to the QWindow. Qt then routes each event to whatever widget lies under the point and moves
// the focus on press, as it does for a real click.
void ValGridTest::Mouse(QTest::MouseAction action, QWidget* widget, QPoint pos,
                        Qt::MouseButton button) {
  QWindow* window = window_->windowHandle();
  const QPoint at = widget->mapTo(window_.get(), pos);
  switch (action) {
    case QTest::MousePress:
      QTest::mousePress(window, button, Qt::NoModifier, at);
      break;
    case QTest::MouseRelease:
      QTest::mouseRelease(window, button, Qt::NoModifier, at);
      break;
    case QTest::MouseClick:
      QTest::mouseClick(window, button, Qt::NoModifier, at);
      break;
    case QTest::MouseDClick:
      QTest::mouseDClick(window, button, Qt::NoModifier, at);
      break;
    case QTest::MouseMove:
      QTest::mouseMove(window, at);
      break;
  }
}

// Clicks only when the cell differs, because a left press on the cell already current opens the
// editor. The checks that follow make sure the click landed and left no editor behind.
void ValGridTest::GoTo(int column, int row) {
  if (grid_->CurrentColumn() != column || grid_->CurrentRow() != row) ClickCell(column, row);
  QCOMPARE(grid_->CurrentColumn(), column);
  QCOMPARE(grid_->CurrentRow(), row);
  QVERIFY(!grid_->EditorOpen());
  seen_.clear();
}

// Copies every cell, column by column, together with the current cell and editor state, into one
// Seen entry.
void ValGridTest::Record(const QString& what) {
  Seen seen;
  seen.what = what;
  seen.column = grid_->CurrentColumn();
  seen.row = grid_->CurrentRow();
  seen.editor_open = grid_->EditorOpen();
  for (int column = 0; column < kGridColumns; ++column) {
    for (int row = 0; row < kGridRows; ++row) seen.cells[column][row] = grid_->Cell(column, row);
  }
  seen_.push_back(seen);
}

QStringList ValGridTest::Names() const {
  QStringList names;
  for (const Seen& seen : seen_) names << seen.what;
  return names;
}

// 497 x 104 is a 2-px border on each side around 17 columns of 29 px and 5 rows of 20 px: 2 + 17 *
// 29 + 2 = 497 and 2 + 5 * 20 + 2 = 104. Column 0 and row 0 hold headings, so the current cell
// starts at the first value cell.
void ValGridTest::startsAtFirstValueCell() {
  QCOMPARE(grid_->size(), QSize(497, 104));
  QCOMPARE(grid_->CurrentColumn(), 1);
  QCOMPARE(grid_->CurrentRow(), 1);
  QCOMPARE(grid_->AnchorColumn(), 1);
  QCOMPARE(grid_->AnchorRow(), 1);
  QVERIFY(!grid_->EditorOpen());
  QCOMPARE(grid_->Cell(5, 0), std::string("  4"));
}

void ValGridTest::typeThenClickAnotherCell() {
  // With no editor open, a typed digit opens one on the current cell and replaces its text.
  Type("5");
  QVERIFY(grid_->EditorOpen());
  QCOMPARE(grid_->EditorText(), QString("5"));
  // Typing stores nothing and raises nothing.
  QCOMPARE(grid_->Cell(1, 1), std::string("0"));
  QVERIFY(seen_.empty());

  // CellCenter(3, 2) is (2 + 87 + 14, 2 + 40 + 9) = (103, 51) in the table's coordinates.
  ClickCell(3, 2);
  QCOMPARE(Names(), QStringList{"Click"});
  // The snapshot already holds "5" at (1, 1) and has (3, 2) current. The edit is stored and the
  // move made before Click is raised.
  QCOMPARE(seen_[0].cells[1][1], std::string("5"));
  QCOMPARE(seen_[0].column, 3);
  QCOMPARE(seen_[0].row, 2);
  QVERIFY(!seen_[0].editor_open);
  QVERIFY(!grid_->EditorOpen());
  QCOMPARE(grid_->AnchorColumn(), 3);
  QCOMPARE(grid_->AnchorRow(), 2);
  QCOMPARE(Focus(), grid_);
}

// Tab wraps from the end of a row to column 1 of the next row, and from the last cell (16, 4) back
// to (1, 1).
void ValGridTest::typeThenTab_data() {
  QTest::addColumn<int>("column");
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("nextColumn");
  QTest::addColumn<int>("nextRow");
  QTest::newRow("first cell") << 1 << 1 << 2 << 1;
  QTest::newRow("end of row 2") << 16 << 2 << 1 << 3;
  QTest::newRow("last cell") << 16 << 4 << 1 << 1;
}

void ValGridTest::typeThenTab() {
  QFETCH(int, column);
  QFETCH(int, row);
  QFETCH(int, nextColumn);
  QFETCH(int, nextRow);
  GoTo(column, row);
  Type("5");
  Key(Qt::Key_Tab);
  QCOMPARE(Names(), QStringList{"Click"});
  // The typed value is looked up at the cell typed into, in the snapshot taken when Click came.
  QCOMPARE(seen_[0].cells[column][row], std::string("5"));
  QCOMPARE(seen_[0].column, nextColumn);
  QCOMPARE(seen_[0].row, nextRow);
  QVERIFY(!grid_->EditorOpen());
  QCOMPARE(Focus(), grid_);
}

void ValGridTest::typeThenClickButton() {
  Type("5");
  // (36, 12) is near the middle of the 73 x 25 button.
  Mouse(QTest::MouseClick, button_, QPoint(36, 12));
  // The exit comes first, with the edit stored, and only then does the button act.
  QCOMPARE(Names(), (QStringList{"Exit", "Pressed", "Clicked"}));
  QCOMPARE(seen_[0].cells[1][1], std::string("5"));
  QVERIFY(!seen_[0].editor_open);
  QCOMPARE(grid_->Cell(1, 1), std::string("5"));
  // The table does not pull the focus back after storing the edit.
  QCOMPARE(Focus(), button_);

  // A second click on the button: the table no longer has the focus, so no exit.
  seen_.clear();
  Mouse(QTest::MouseClick, button_, QPoint(36, 12));
  QCOMPARE(Names(), (QStringList{"Pressed", "Clicked"}));

  // Clicking a line edit after giving the table the focus back is an exit too.
  Mouse(QTest::MouseClick, grid_, CellCenter(0, 0));
  QCOMPARE(Focus(), grid_);
  seen_.clear();
  // (10, 10) lies inside the 41 x 24 line edit.
  Mouse(QTest::MouseClick, line_, QPoint(10, 10));
  QCOMPARE(Names(), QStringList{"Exit"});
  QCOMPARE(Focus(), line_);
}

// Both the main Return key and the keypad Enter key must behave the same.
void ValGridTest::typeThenEnter_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("Return") << int(Qt::Key_Return);
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

void ValGridTest::typeThenEnter() {
  QFETCH(int, key);
  Type("5");
  Key(Qt::Key(key));
  // Enter stores the edit and closes the editor without raising Click or Exit, unlike a move,
  // which raises Click.
  QVERIFY(seen_.empty());
  QCOMPARE(grid_->Cell(1, 1), std::string("5"));
  QVERIFY(!grid_->EditorOpen());
  QCOMPARE(Focus(), grid_);
  // Enter again opens the editor on the stored text, all of it selected.
  Key(Qt::Key(key));
  QVERIFY(grid_->EditorOpen());
  QCOMPARE(grid_->EditorText(), QString("5"));
  QVERIFY(seen_.empty());
}

// Each row gives a start cell, whether an editor is open, a key with modifiers, and the expected
// current and anchor cells afterwards. A plain move takes the anchor along, while a Shift move
// leaves it at the start. For example, Shift+End from (5, 2) gives current (16, 2) and anchor (5,
// 2). PageUp and PageDown jump to row 1 or 4, and Ctrl+Left and Ctrl+Right jump to column 1 or 16.
void ValGridTest::keys_data() {
  QTest::addColumn<int>("column");
  QTest::addColumn<int>("row");
  QTest::addColumn<bool>("editing");  // F2 and "x" typed first
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<int>("newColumn");
  QTest::addColumn<int>("newRow");
  QTest::addColumn<int>("anchorColumn");
  QTest::addColumn<int>("anchorRow");

  // Modifiers are kept as int because the data column is int; keys() converts them back to
  // Qt::KeyboardModifiers.
  const int none = Qt::NoModifier;
  const int shift = Qt::ShiftModifier;
  const int ctrl = Qt::ControlModifier;
  const int alt = Qt::AltModifier;
  struct Row {
    const char* name;
    int column, row;
    bool editing;
    Qt::Key key;
    int modifiers;
    int new_column, new_row, anchor_column, anchor_row;
  };
  const Row rows[] = {
      {"Up", 5, 2, false, Qt::Key_Up, none, 5, 1, 5, 1},
      {"Down", 5, 2, false, Qt::Key_Down, none, 5, 3, 5, 3},
      {"Left", 5, 2, false, Qt::Key_Left, none, 4, 2, 4, 2},
      {"Right", 5, 2, false, Qt::Key_Right, none, 6, 2, 6, 2},
      {"Home", 5, 2, false, Qt::Key_Home, none, 1, 2, 1, 2},
      {"End", 5, 2, false, Qt::Key_End, none, 16, 2, 16, 2},
      {"PageUp", 5, 2, false, Qt::Key_PageUp, none, 5, 1, 5, 1},
      {"PageDown", 5, 2, false, Qt::Key_PageDown, none, 5, 4, 5, 4},
      {"Tab", 5, 2, false, Qt::Key_Tab, none, 6, 2, 6, 2},
      {"Shift+Tab", 5, 2, false, Qt::Key_Tab, shift, 4, 2, 4, 2},
      {"Backtab", 5, 2, false, Qt::Key_Backtab, shift, 4, 2, 4, 2},
      {"Ctrl+Home", 5, 2, false, Qt::Key_Home, ctrl, 1, 1, 1, 1},
      {"Ctrl+End", 5, 2, false, Qt::Key_End, ctrl, 16, 4, 16, 4},
      {"Ctrl+Left", 5, 2, false, Qt::Key_Left, ctrl, 1, 2, 1, 2},
      {"Ctrl+Right", 5, 2, false, Qt::Key_Right, ctrl, 16, 2, 16, 2},
      {"Ctrl+PageUp", 5, 2, false, Qt::Key_PageUp, ctrl, 5, 1, 5, 1},
      {"Ctrl+PageDown", 5, 2, false, Qt::Key_PageDown, ctrl, 5, 4, 5, 4},
      {"Shift+Up", 5, 2, false, Qt::Key_Up, shift, 5, 1, 5, 2},
      {"Shift+End", 5, 2, false, Qt::Key_End, shift, 16, 2, 5, 2},
      {"Shift+Ctrl+End", 5, 2, false, Qt::Key_End, shift | ctrl, 16, 4, 5, 2},
      {"Shift+PageDown", 5, 2, false, Qt::Key_PageDown, shift, 5, 4, 5, 2},
      {"Ctrl+Tab", 5, 2, false, Qt::Key_Tab, ctrl, 5, 2, 5, 2},
      {"Alt+Tab", 5, 2, false, Qt::Key_Tab, alt, 5, 2, 5, 2},
      {"Ctrl+Shift+Tab", 5, 2, false, Qt::Key_Backtab, ctrl | shift, 5, 2, 5, 2},
      {"Ctrl+Up", 5, 2, false, Qt::Key_Up, ctrl, 5, 2, 5, 2},
      {"Ctrl+Down", 5, 2, false, Qt::Key_Down, ctrl, 5, 2, 5, 2},
      {"Escape", 5, 2, false, Qt::Key_Escape, none, 5, 2, 5, 2},
      {"Delete", 5, 2, false, Qt::Key_Delete, none, 5, 2, 5, 2},
      {"Insert", 5, 2, false, Qt::Key_Insert, none, 5, 2, 5, 2},
      {"F5", 5, 2, false, Qt::Key_F5, none, 5, 2, 5, 2},
      // At the table's edges the current cell stays and nothing is raised.
      {"Up at row 1", 1, 1, false, Qt::Key_Up, none, 1, 1, 1, 1},
      {"Left at column 1", 1, 1, false, Qt::Key_Left, none, 1, 1, 1, 1},
      {"Home at column 1", 1, 1, false, Qt::Key_Home, none, 1, 1, 1, 1},
      {"PageUp at row 1", 1, 1, false, Qt::Key_PageUp, none, 1, 1, 1, 1},
      {"Ctrl+Home at first cell", 1, 1, false, Qt::Key_Home, ctrl, 1, 1, 1, 1},
      {"Ctrl+Left at column 1", 1, 1, false, Qt::Key_Left, ctrl, 1, 1, 1, 1},
      {"Ctrl+PageUp at row 1", 1, 1, false, Qt::Key_PageUp, ctrl, 1, 1, 1, 1},
      {"Shift+Left at column 1", 1, 1, false, Qt::Key_Left, shift, 1, 1, 1, 1},
      {"Down at row 4", 16, 4, false, Qt::Key_Down, none, 16, 4, 16, 4},
      {"Right at column 16", 16, 4, false, Qt::Key_Right, none, 16, 4, 16, 4},
      {"End at column 16", 16, 4, false, Qt::Key_End, none, 16, 4, 16, 4},
      {"PageDown at row 4", 16, 4, false, Qt::Key_PageDown, none, 16, 4, 16, 4},
      {"Ctrl+End at last cell", 16, 4, false, Qt::Key_End, ctrl, 16, 4, 16, 4},
      {"Ctrl+Right at column 16", 16, 4, false, Qt::Key_Right, ctrl, 16, 4, 16, 4},
      {"Ctrl+PageDown at row 4", 16, 4, false, Qt::Key_PageDown, ctrl, 16, 4, 16, 4},
      // With the editor open the vertical and Tab moves store and move; the others belong to
      // the editor's caret or do nothing.
      {"editor Up", 5, 2, true, Qt::Key_Up, none, 5, 1, 5, 1},
      {"editor Down", 5, 2, true, Qt::Key_Down, none, 5, 3, 5, 3},
      {"editor PageUp", 5, 2, true, Qt::Key_PageUp, none, 5, 1, 5, 1},
      {"editor PageDown", 5, 2, true, Qt::Key_PageDown, none, 5, 4, 5, 4},
      {"editor Ctrl+PageUp", 5, 2, true, Qt::Key_PageUp, ctrl, 5, 1, 5, 1},
      {"editor Ctrl+PageDown", 5, 2, true, Qt::Key_PageDown, ctrl, 5, 4, 5, 4},
      {"editor Tab", 5, 2, true, Qt::Key_Tab, none, 6, 2, 6, 2},
      {"editor Shift+Tab", 5, 2, true, Qt::Key_Backtab, shift, 4, 2, 4, 2},
      {"editor Shift+Down", 5, 2, true, Qt::Key_Down, shift, 5, 3, 5, 2},
      {"editor Left", 5, 2, true, Qt::Key_Left, none, 5, 2, 5, 2},
      {"editor Right", 5, 2, true, Qt::Key_Right, none, 5, 2, 5, 2},
      {"editor Home", 5, 2, true, Qt::Key_Home, none, 5, 2, 5, 2},
      {"editor End", 5, 2, true, Qt::Key_End, none, 5, 2, 5, 2},
      {"editor Ctrl+Home", 5, 2, true, Qt::Key_Home, ctrl, 5, 2, 5, 2},
      {"editor Ctrl+End", 5, 2, true, Qt::Key_End, ctrl, 5, 2, 5, 2},
      {"editor Ctrl+Left", 5, 2, true, Qt::Key_Left, ctrl, 5, 2, 5, 2},
      {"editor Ctrl+Right", 5, 2, true, Qt::Key_Right, ctrl, 5, 2, 5, 2},
      {"editor Ctrl+Up", 5, 2, true, Qt::Key_Up, ctrl, 5, 2, 5, 2},
      {"editor Ctrl+Down", 5, 2, true, Qt::Key_Down, ctrl, 5, 2, 5, 2},
      {"editor Ctrl+Tab", 5, 2, true, Qt::Key_Tab, ctrl, 5, 2, 5, 2},
      {"editor Alt+Tab", 5, 2, true, Qt::Key_Tab, alt, 5, 2, 5, 2},
      {"editor Escape", 5, 2, true, Qt::Key_Escape, none, 5, 2, 5, 2},
      {"editor Up at row 1", 3, 1, true, Qt::Key_Up, none, 3, 1, 3, 1},
      {"editor PageDown at row 4", 3, 4, true, Qt::Key_PageDown, none, 3, 4, 3, 4},
  };
  // Each entry becomes one data row named after the key it presses.
  for (const Row& r : rows) {
    QTest::newRow(r.name) << r.column << r.row << r.editing << int(r.key) << r.modifiers
                          << r.new_column << r.new_row << r.anchor_column << r.anchor_row;
  }
}

void ValGridTest::keys() {
  QFETCH(int, column);
  QFETCH(int, row);
  QFETCH(bool, editing);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(int, newColumn);
  QFETCH(int, newRow);
  QFETCH(int, anchorColumn);
  QFETCH(int, anchorRow);
  GoTo(column, row);
  // F2 opens the editor with the caret after the existing "0". The "x" is therefore appended,
  // giving "0x" rather than replacing the text.
  if (editing) {
    Key(Qt::Key_F2);
    Type("x");
    QCOMPARE(grid_->EditorText(), QString("0x"));
  }
  Key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));

  QCOMPARE(grid_->CurrentColumn(), newColumn);
  QCOMPARE(grid_->CurrentRow(), newRow);
  QCOMPARE(grid_->AnchorColumn(), anchorColumn);
  QCOMPARE(grid_->AnchorRow(), anchorRow);
  // A move must raise exactly one Click with the old cell already stored. No move means no signal,
  // no stored edit, and an editor still open with its text if one was open before.
  const bool moved = newColumn != column || newRow != row;
  if (moved) {
    QCOMPARE(Names(), QStringList{"Click"});
    QCOMPARE(seen_[0].cells[column][row], std::string(editing ? "0x" : "0"));
    QVERIFY(!grid_->EditorOpen());
  } else {
    QVERIFY(seen_.empty());
    // A key that moves nothing stores nothing either.
    QCOMPARE(grid_->Cell(column, row), std::string("0"));
    QCOMPARE(grid_->EditorOpen(), editing);
    if (editing) QCOMPARE(grid_->EditorText(), QString("0x"));
  }
  // The keyboard alone never moves the focus out of the table.
  QVERIFY(Focus() == grid_ || grid_->isAncestorOf(Focus()));
}

// Traces a range: Shift+Right twice and Shift+Down from (5, 2) reach (7, 3), while the anchor
// stays at (5, 2).
void ValGridTest::rangeSelection() {
  GoTo(5, 2);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  // Each Shift move is still a move, so each raises its own Click.
  QCOMPARE(seen_.size(), std::size_t(3));
  QCOMPARE(grid_->CurrentColumn(), 7);
  QCOMPARE(grid_->CurrentRow(), 3);
  QCOMPARE(grid_->AnchorColumn(), 5);
  QCOMPARE(grid_->AnchorRow(), 2);

  // Tab brings the anchor to the current cell.
  Key(Qt::Key_Tab, Qt::ShiftModifier);
  QCOMPARE(grid_->AnchorColumn(), 6);
  QCOMPARE(grid_->AnchorRow(), 3);

  // So does a left press on another value cell, and a right press on one.
  Key(Qt::Key_Up, Qt::ShiftModifier);
  QCOMPARE(grid_->AnchorRow(), 3);
  ClickCell(9, 4);
  QCOMPARE(grid_->AnchorColumn(), 9);
  QCOMPARE(grid_->AnchorRow(), 4);
  // Shift+Home moves the current cell to (1, 4) and keeps the anchor at column 9.
  Key(Qt::Key_Home, Qt::ShiftModifier);
  QCOMPARE(grid_->AnchorColumn(), 9);
  // A right press does not move the current cell away from (1, 4). The anchor therefore becomes
  // (1, 4), not the pressed cell (12, 1).
  Mouse(QTest::MouseClick, grid_, CellCenter(12, 1), Qt::RightButton);
  QCOMPARE(grid_->CurrentColumn(), 1);
  QCOMPARE(grid_->AnchorColumn(), 1);
  QCOMPARE(grid_->AnchorRow(), 4);
}

void ValGridTest::tabCycle_data() {
  QTest::addColumn<bool>("backward");
  QTest::newRow("Tab") << false;
  QTest::newRow("Shift+Tab") << true;
}

void ValGridTest::tabCycle() {
  QFETCH(bool, backward);
  // The 64 value cells in reading order; Tab walks it forward from (1, 1), Shift+Tab backward.
  std::vector<std::pair<int, int>> order;
  for (int row = 1; row <= 4; ++row) {
    for (int column = 1; column <= 16; ++column) order.emplace_back(column, row);
  }
  for (int step = 1; step <= 64; ++step) {
    Key(Qt::Key_Tab, backward ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(Focus(), grid_);
    // Forward, step s lands on order[s % 64], so step 64 gives order[0] = (1, 1) again. Backward,
    // step 1 gives order[63] = (16, 4), and step 64 gives order[0] again.
    const auto [column, row] = order[(backward ? 64 - step : step) % 64];
    QCOMPARE(grid_->CurrentColumn(), column);
    QCOMPARE(grid_->CurrentRow(), row);
  }
  // One Click per step, including the two wrap steps, and Tab never hands the focus to the button
  // or line edit.
  QCOMPARE(seen_.size(), std::size_t(64));
  QVERIFY(!Names().contains("Exit"));
}

// Each row is a key sequence sent to the focus with (1, 1) holding "123", followed by the expected
// editor state: open or not, text, selected text and caret position.
void ValGridTest::editorOpening_data() {
  QTest::addColumn<QTestEventList>("events");
  QTest::addColumn<bool>("open");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("selected");
  QTest::addColumn<int>("caret");

  QTestEventList digit;
  // A printable key replaces the whole text and leaves the caret after it.
  digit.addKeyClick('7');
  QTest::newRow("digit replaces") << digit << true << "7"
                                  << "" << 1;
  QTestEventList space;
  space.addKeyClick(' ');
  QTest::newRow("space replaces") << space << true << " "
                                  << "" << 1;
  QTestEventList backspace;
  backspace.addKeyClick(Qt::Key_Backspace);
  QTest::newRow("Backspace empties") << backspace << true << ""
                                     << "" << 0;
  QTestEventList enter;
  enter.addKeyClick(Qt::Key_Return);
  QTest::newRow("Enter selects all") << enter << true << "123"
                                     << "123" << 3;
  QTestEventList f2;
  f2.addKeyClick(Qt::Key_F2);
  QTest::newRow("F2 caret at end") << f2 << true << "123"
                                   << "" << 3;
  QTestEventList enter_f2;
  enter_f2.addKeyClick(Qt::Key_Return);
  enter_f2.addKeyClick(Qt::Key_F2);
  // Enter opens the editor with everything selected; F2 then drops the selection and puts the
  // caret at the end.
  QTest::newRow("F2 in editor moves caret to end") << enter_f2 << true << "123"
                                                   << "" << 3;
  QTestEventList f2_home_f2;
  f2_home_f2.addKeyClick(Qt::Key_F2);
  f2_home_f2.addKeyClick(Qt::Key_Home);
  f2_home_f2.addKeyClick(Qt::Key_F2);
  QTest::newRow("F2 after Home") << f2_home_f2 << true << "123"
                                 << "" << 3;
  // After "7" the editor is open, and Escape leaves it open with "7". It neither restores "123"
  // nor closes the editor.
  QTestEventList escape;
  escape.addKeyClick('7');
  escape.addKeyClick(Qt::Key_Escape);
  QTest::newRow("Escape keeps the edit") << escape << true << "7"
                                         << "" << 1;
  // F2 puts the caret at 3 and Left moves it to 2. Backspace removes the "2", leaving "13" with
  // the caret at 1, and "x" gives "1x3" with the caret at 2.
  QTestEventList edit;
  edit.addKeyClick(Qt::Key_F2);
  edit.addKeyClick(Qt::Key_Left);
  edit.addKeyClick(Qt::Key_Backspace);
  edit.addKeyClicks("x");
  QTest::newRow("caret keys and Backspace inside") << edit << true << "1x3"
                                                   << "" << 2;
  // These three keys neither open an editor nor change the cell, whatever the later columns say.
  QTestEventList ctrl_c;
  ctrl_c.addKeyClick(Qt::Key_C, Qt::ControlModifier);
  QTest::newRow("Ctrl+C opens nothing") << ctrl_c << false << ""
                                        << "" << 0;
  QTestEventList del;
  del.addKeyClick(Qt::Key_Delete);
  QTest::newRow("Delete opens nothing") << del << false << ""
                                        << "" << 0;
  QTestEventList escape_only;
  escape_only.addKeyClick(Qt::Key_Escape);
  QTest::newRow("Escape opens nothing") << escape_only << false << ""
                                        << "" << 0;
}

void ValGridTest::editorOpening() {
  QFETCH(QTestEventList, events);
  QFETCH(bool, open);
  QFETCH(QString, text);
  QFETCH(QString, selected);
  QFETCH(int, caret);
  // SetCell raises nothing, so seen_ is still empty when the keys are sent.
  grid_->SetCell(1, 1, "123");
  // No widget given: every key goes to the widget holding the focus, as typed keys do.
  events.simulate(nullptr);
  QVERIFY(seen_.empty());
  QCOMPARE(grid_->EditorOpen(), open);
  // Whatever the keys did, nothing is stored while the editor stays open.
  QCOMPARE(grid_->Cell(1, 1), std::string("123"));
  if (!open) return;
  auto* editor = qobject_cast<QLineEdit*>(Focus());
  QVERIFY(editor != nullptr);
  QVERIFY(grid_->isAncestorOf(editor));
  QCOMPARE(editor->text(), text);
  QCOMPARE(editor->selectedText(), selected);
  QCOMPARE(editor->cursorPosition(), caret);
  // Return stores the editor's text, so the cell now matches what the editor showed rather than
  // "123".
  Key(Qt::Key_Return);
  QCOMPARE(grid_->Cell(1, 1), text.toStdString());
  QVERIFY(seen_.empty());
}

// The border point lies at x = 1, inside the 2-px border left of column 0. The other three points
// are heading cells.
void ValGridTest::pressOutsideCells_data() {
  QTest::addColumn<QPoint>("point");
  QTest::newRow("column heading") << CellCenter(4, 0);
  QTest::newRow("row heading") << CellCenter(0, 3);
  QTest::newRow("corner") << CellCenter(0, 0);
  QTest::newRow("border") << QPoint(1, 50);
}

void ValGridTest::pressOutsideCells() {
  QFETCH(QPoint, point);
  GoTo(2, 2);
  Type("5");
  Mouse(QTest::MousePress, grid_, point);
  // The press stores the edit and closes the editor; it raises nothing.
  QVERIFY(!grid_->EditorOpen());
  QCOMPARE(grid_->Cell(2, 2), std::string("5"));
  QVERIFY(seen_.empty());
  // The release opens the editor again on the same cell, the stored text all selected.
  Mouse(QTest::MouseRelease, grid_, point);
  QVERIFY(grid_->EditorOpen());
  auto* editor = qobject_cast<QLineEdit*>(Focus());
  QVERIFY(editor != nullptr);
  QCOMPARE(editor->selectedText(), QString("5"));
  QCOMPARE(grid_->CurrentColumn(), 2);
  QCOMPARE(grid_->CurrentRow(), 2);
  QVERIFY(seen_.empty());

  // Without an editor such a click does nothing at all.
  Key(Qt::Key_Return);
  QVERIFY(!grid_->EditorOpen());
  Mouse(QTest::MouseClick, grid_, point);
  QVERIFY(!grid_->EditorOpen());
  QVERIFY(seen_.empty());
}

void ValGridTest::rightPress() {
  Type("5");
  // A right press on another cell stores and closes like a press outside the cells, and the
  // current cell stays (1, 1).
  Mouse(QTest::MousePress, grid_, CellCenter(6, 3), Qt::RightButton);
  QVERIFY(!grid_->EditorOpen());
  QCOMPARE(grid_->Cell(1, 1), std::string("5"));
  QCOMPARE(grid_->CurrentColumn(), 1);
  QCOMPARE(grid_->CurrentRow(), 1);
  Mouse(QTest::MouseRelease, grid_, CellCenter(6, 3), Qt::RightButton);
  // The release reopens the editor on the current cell (1, 1), not on the pressed cell (6, 3).
  QVERIFY(grid_->EditorOpen());
  QCOMPARE(grid_->EditorText(), QString("5"));
  QVERIFY(seen_.empty());

  // From another control a right press gives the table the focus and raises nothing.
  Mouse(QTest::MouseClick, button_, QPoint(36, 12));
  seen_.clear();
  Mouse(QTest::MouseClick, grid_, CellCenter(6, 3), Qt::RightButton);
  QCOMPARE(Focus(), grid_);
  QVERIFY(!grid_->EditorOpen());
  QVERIFY(seen_.empty());
}

void ValGridTest::leftPressOnCurrentCell() {
  // No editor is open yet, so this press on the current cell is the one that opens it.
  Mouse(QTest::MousePress, grid_, CellCenter(1, 1));
  QVERIFY(grid_->EditorOpen());
  QCOMPARE(Names(), QStringList{"Click"});
  // Click is raised after the editor opened, so the snapshot sees it open.
  QVERIFY(seen_[0].editor_open);
  auto* editor = qobject_cast<QLineEdit*>(Focus());
  QVERIFY(editor != nullptr);
  QCOMPARE(editor->selectedText(), QString("0"));
  Mouse(QTest::MouseRelease, grid_, CellCenter(1, 1));
  QVERIFY(grid_->EditorOpen());

  // A press on the line right of the current cell is on the cell but outside the editor: it
  // stores, opens the editor again at once and raises the click.
  Type("5");
  seen_.clear();
  // Column 1 covers x = 31 to 58 (2 + 29, then 28 px), so x = 59 is its 1-px line. y = 2 + 20 + 9
  // = 31 is the middle of row 1.
  const QPoint line(2 + 29 + 28, 2 + 20 + 9);
  Mouse(QTest::MousePress, grid_, line);
  QCOMPARE(Names(), QStringList{"Click"});
  QCOMPARE(seen_[0].cells[1][1], std::string("5"));
  QVERIFY(grid_->EditorOpen());
  QCOMPARE(grid_->EditorText(), QString("5"));
  Mouse(QTest::MouseRelease, grid_, line);
  // The release adds no second signal.
  QCOMPARE(seen_.size(), std::size_t(1));
}

void ValGridTest::pressInsideEditor() {
  Type("5");
  // The editor covers the current cell: a click there places the caret and nothing else.
  Mouse(QTest::MouseClick, grid_, CellCenter(1, 1));
  QVERIFY(seen_.empty());
  QVERIFY(grid_->EditorOpen());
  QCOMPARE(grid_->EditorText(), QString("5"));
  // Placing the caret stores nothing; the cell still holds the text from init.
  QCOMPARE(grid_->Cell(1, 1), std::string("0"));
}

void ValGridTest::doubleClick_data() {
  QTest::addColumn<int>("column");
  QTest::addColumn<int>("row");
  QTest::addColumn<bool>("open");
  QTest::newRow("another cell") << 4 << 3 << false;
  QTest::newRow("the current cell") << 1 << 1 << true;
}

void ValGridTest::doubleClick() {
  QFETCH(int, column);
  QFETCH(int, row);
  QFETCH(bool, open);
  Mouse(QTest::MouseDClick, grid_, CellCenter(column, row));
  // Exactly one Click is raised for the whole double click. The editor opens only when the cell
  // was already current.
  QCOMPARE(Names(), QStringList{"Click"});
  QCOMPARE(grid_->CurrentColumn(), column);
  QCOMPARE(grid_->CurrentRow(), row);
  QCOMPARE(grid_->EditorOpen(), open);
}

// Pressing (2, 1) makes it current and raises Click. The move and release over (5, 3) with the
// button held change neither the current cell nor the anchor.
void ValGridTest::dragSelectsNothing() {
  QWindow* window = window_->windowHandle();
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier,
                    grid_->mapTo(window_.get(), CellCenter(2, 1)));
  QTest::mouseMove(window, grid_->mapTo(window_.get(), CellCenter(5, 3)));
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier,
                      grid_->mapTo(window_.get(), CellCenter(5, 3)));
  QCOMPARE(Names(), QStringList{"Click"});
  QCOMPARE(grid_->CurrentColumn(), 2);
  QCOMPARE(grid_->AnchorColumn(), 2);
  QCOMPARE(grid_->AnchorRow(), 1);
}

void ValGridTest::clickFromAnotherControl() {
  // The table holds the focus from init, so moving it to the line edit raises Exit.
  Mouse(QTest::MouseClick, line_, QPoint(10, 10));
  QCOMPARE(Names(), QStringList{"Exit"});
  seen_.clear();
  // Coming back by a click on a value cell raises the click, no exit.
  ClickCell(7, 2);
  QCOMPARE(Names(), QStringList{"Click"});
  QCOMPARE(Focus(), grid_);
  // And a click on the current cell from outside opens the editor.
  Mouse(QTest::MouseClick, line_, QPoint(10, 10));
  seen_.clear();
  // (7, 2) is current from the earlier click, so this click is a left press on the current cell
  // and opens the editor.
  ClickCell(7, 2);
  QCOMPARE(Names(), QStringList{"Click"});
  QVERIFY(grid_->EditorOpen());
}

void ValGridTest::windowSwitchIsNoExit() {
  Type("5");
  // Another window of the program whose own box takes the focus there.
  QWidget other;
  other.resize(200, 100);
  auto* box = new QLineEdit(&other);
  other.show();
  other.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&other));
  // The focus moved to another window, yet no Exit is raised and the edit stays unstored in the
  // open editor.
  QCOMPARE(Focus(), box);
  QVERIFY(seen_.empty());
  QVERIFY(grid_->EditorOpen());
  QCOMPARE(grid_->Cell(1, 1), std::string("0"));

  window_->activateWindow();
  // Reactivating restores the focus to the editor inside the table, with its text untouched.
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  QVERIFY(seen_.empty());
  QVERIFY(grid_->EditorOpen());
  QCOMPARE(grid_->EditorText(), QString("5"));
  QVERIFY(grid_->isAncestorOf(Focus()));

  Mouse(QTest::MouseClick, button_, QPoint(36, 12));
  // The Exit comes only when the focus moves to another control in the table's own window, and the
  // edit is stored first.
  QCOMPARE(Names(), (QStringList{"Exit", "Pressed", "Clicked"}));
  QCOMPARE(seen_[0].cells[1][1], std::string("5"));
}

void ValGridTest::popupIsNoExit() {
  Type("5");
  // Parented to the window, so it opens inside the same application.
  QMenu menu(window_.get());
  menu.addAction("Copy");
  menu.popup(window_->mapToGlobal(QPoint(50, 50)));
  // QTRY_ polls the event loop, because the popup becomes visible and takes the focus only after
  // events are processed.
  QTRY_VERIFY(menu.isVisible());
  QVERIFY(seen_.empty());
  QVERIFY(grid_->EditorOpen());
  menu.close();
  // Once the menu closes, the focus goes back to the editor inside the table, still with no signal
  // raised.
  QTRY_VERIFY(grid_->isAncestorOf(Focus()));
  QVERIFY(seen_.empty());
  QCOMPARE(grid_->EditorText(), QString("5"));
}

void ValGridTest::focusMovedByCode() {
  Type("5");
  // A focus change made by code counts as leaving the table just as a click does, and the edit is
  // stored before Exit.
  line_->setFocus(Qt::OtherFocusReason);
  QCOMPARE(Names(), QStringList{"Exit"});
  QCOMPARE(seen_[0].cells[1][1], std::string("5"));
  QCOMPARE(Focus(), line_);
}

void ValGridTest::setCellRaisesNothing() {
  grid_->SetCell(3, 3, "7");
  QCOMPARE(grid_->Cell(3, 3), std::string("7"));
  Type("5");
  // Changing another cell, here a row heading, leaves the open editor and its unstored text alone.
  grid_->SetCell(0, 4, " 2");
  QCOMPARE(grid_->Cell(0, 4), std::string(" 2"));
  QVERIFY(grid_->EditorOpen());
  QCOMPARE(grid_->EditorText(), QString("5"));
  QVERIFY(seen_.empty());
  // Column 17 and row 5 are one past the 17 columns and 5 rows, so both accesses throw
  // std::out_of_range.
  QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid_->SetCell(17, 0, "x"));
  QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid_->Cell(0, 5));
}

void ValGridTest::bytesRoundTrip() {
  // Latin-1 bytes that are not UTF-8: shown one character per byte, kept unless edited.
  const std::string latin1 = "\xE9t\xE9";
  // Each byte of this invalid UTF-8 is shown as one character, the same rule CellDisplayText
  // follows in cellTextOfBytes.
  grid_->SetCell(1, 1, latin1);
  Key(Qt::Key_F2);
  QCOMPARE(grid_->EditorText(), QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
  // Return closes the unchanged editor, and the original bytes stay. The second Return reopens it,
  // and Down stores the still-unchanged text and moves, again keeping the bytes.
  Key(Qt::Key_Return);
  QCOMPARE(grid_->Cell(1, 1), latin1);
  Key(Qt::Key_Return);
  Key(Qt::Key_Down);
  QCOMPARE(grid_->Cell(1, 1), latin1);
  // Once the text is edited, the stored value is the UTF-8 form of the shown text plus "!", and
  // the original bytes are not restored.
  Key(Qt::Key_Up);
  Key(Qt::Key_F2);
  Type("!");
  Key(Qt::Key_Return);
  QCOMPARE(grid_->Cell(1, 1), std::string("\xC3\xA9t\xC3\xA9!"));

  // Valid UTF-8 is shown as such.
  grid_->SetCell(1, 1,
                 "\xE2\x82\xAC"
                 "5");
  Key(Qt::Key_F2);
  QCOMPARE(grid_->EditorText(), QString::fromUtf8("\xE2\x82\xAC"
                                                  "5"));
  // Return closes the editor. The typing below then opens a new one that replaces the whole text.
  Key(Qt::Key_Return);

  // Typed text is stored as UTF-8.
  Type(QString::fromUtf8("\xC3\xBC\xE2\x82\xAC"));
  Key(Qt::Key_Return);
  QCOMPARE(grid_->Cell(1, 1), std::string("\xC3\xBC\xE2\x82\xAC"));

  // Bytes that no edit touched survive an exit with an open, unchanged editor.
  grid_->SetCell(1, 1, std::string("\xFF\x00\x80", 3));
  Key(Qt::Key_Return);
  seen_.clear();
  Mouse(QTest::MouseClick, button_, QPoint(36, 12));
  QCOMPARE(Names(), (QStringList{"Exit", "Pressed", "Clicked"}));
  QCOMPARE(grid_->Cell(1, 1), std::string("\xFF\x00\x80", 3));
}

void ValGridTest::longText() {
  // Any length: far beyond a line edit's usual limit of 32767 characters.
  grid_->SetCell(1, 1, std::string(40000, '7'));
  Key(Qt::Key_F2);
  Type("8");
  Key(Qt::Key_Return);
  QCOMPARE(grid_->Cell(1, 1), std::string(40000, '7') + "8");
}

// Each row gives the start text, the caret position, the clipboard text and the expected result.
// Only the part before the first CR or LF is inserted at the caret. For example, "abc" with the
// caret at 1 and "7\r\n8" gives "a7bc", and "\nxyz" inserts nothing.
void ValGridTest::pasteKeepsOneLine_data() {
  QTest::addColumn<QString>("cell");
  QTest::addColumn<int>("caret");
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QString>("result");
  QTest::newRow("two lines") << "" << 0 << "12\n34"
                             << "12";
  QTest::newRow("CR LF in the middle") << "abc" << 1 << "7\r\n8"
                                       << "a7bc";
  QTest::newRow("lone CR") << "abc" << 3 << "d\re"
                           << "abcd";
  QTest::newRow("break first") << "abc" << 3 << "\nxyz"
                               << "abc";
  QTest::newRow("tab stays") << "" << 0 << "x\ty"
                             << "x\ty";
}

void ValGridTest::pasteKeepsOneLine() {
  QFETCH(QString, cell);
  QFETCH(int, caret);
  QFETCH(QString, clipboard);
  QFETCH(QString, result);
  grid_->SetCell(1, 1, cell.toStdString());
  Key(Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(Focus());
  QVERIFY(editor != nullptr);
  // F2 put the caret at the end; the row's position is then set directly on the editor.
  editor->setCursorPosition(caret);
  // This writes to the system clipboard, so any text it held before is replaced.
  QGuiApplication::clipboard()->setText(clipboard);
  Key(Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(grid_->EditorText(), result);
  Key(Qt::Key_Return);
  QCOMPARE(grid_->Cell(1, 1), result.toStdString());
}

void ValGridTest::cellTextOfBytes_data() {
  // Cases from the UTF-8 definition (RFC 3629): the byte patterns of one to four bytes, and
  // the forms it forbids.
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<bool>("valid");
  QTest::newRow("empty") << QByteArray() << true;
  QTest::newRow("ASCII with NUL") << QByteArray("a\0b", 3) << true;
  QTest::newRow("two bytes U+00E9") << QByteArray("\xC3\xA9") << true;
  QTest::newRow("three bytes U+20AC") << QByteArray("\xE2\x82\xAC") << true;
  QTest::newRow("four bytes U+1F600") << QByteArray("\xF0\x9F\x98\x80") << true;
  QTest::newRow("highest U+10FFFF") << QByteArray("\xF4\x8F\xBF\xBF") << true;
  QTest::newRow("lone Latin-1 byte") << QByteArray("\xE9t\xE9") << false;
  QTest::newRow("continuation first") << QByteArray("\x80") << false;
  QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
  QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << false;
  QTest::newRow("surrogate U+D800") << QByteArray("\xED\xA0\x80") << false;
  QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
  QTest::newRow("truncated") << QByteArray("\xE2\x82") << false;
  QTest::newRow("bad continuation") << QByteArray("\xE2\x28\xA1") << false;
  QTest::newRow("byte FF") << QByteArray("\xFF") << false;
}

// Valid input must display as UTF-8 and invalid input as one character per byte. Given its own
// unchanged display text, CellBytesAfterEdit must hand back the exact original bytes in every
// case.
void ValGridTest::cellTextOfBytes() {
  QFETCH(QByteArray, bytes);
  QFETCH(bool, valid);
  // The explicit length keeps the embedded zero byte of the NUL row.
  const std::string text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  const QString shown = CellDisplayText(text);
  QCOMPARE(shown, valid ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes));
  QCOMPARE(CellBytesAfterEdit(text, shown), text);
}

}  // namespace lumaq

// Creates the QApplication the widgets need and runs every test slot. The moc include below is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(lumaq::ValGridTest)
#include "val_grid_test.moc"
