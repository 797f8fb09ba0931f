// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: start-up state, layout, the surface operations, the handlers and their
// wiring, the catch-all, the notes window and the end of the program.
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <stdexcept>

#include "follows_minimize.h"
#include "model/decimal_separator.h"
#include "model/memory_surface.h"
#include "model/number_text.h"
#include "model/reset.h"
#include "model/window_surface.h"
#include "qt_test_main.h"
#include "ui/bevel.h"
#include "ui/error_box.h"
#include "ui/main_window.h"
#include "ui/notes_window.h"
#include "ui/picture.h"
#include "ui/val_grid.h"
#include "window_child.h"

namespace lumaq {

namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

// Counts the paint events of a widget and remembers its text at each.
class PaintSpy : public QObject {
 public:
  explicit PaintSpy(QWidget* widget) { widget->installEventFilter(this); }
  QStringList texts;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      if (auto* button = qobject_cast<QPushButton*>(watched))
        texts << button->text();
      else if (auto* box = qobject_cast<QLineEdit*>(watched))
        texts << box->text();
      else if (auto* bar = qobject_cast<QProgressBar*>(watched))
        texts << QString::number(bar->value());
      else
        texts << QString();
    }
    return false;
  }
};

// With LUMAQ_TEST_CHARTS_OPEN=1 every main window opens its charts window as it is shown, and
// every test runs with it open behind the main window.
class ChartsOpener : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* mf = qobject_cast<TMf*>(watched); mf && !mf->Charts()) {
        mf->ShowCharts();
        ++opened;
      }
    return false;
  }
  int opened = 0;
};

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  QStringList boxes_;
  ChartsOpener charts_opener_;

  static QString Title(const TMf& mf) { return mf.windowTitle(); }

 private slots:
  void initTestCase() {
    if (qEnvironmentVariableIntValue("LUMAQ_TEST_CHARTS_OPEN") == 1) {
      qInfo("every main window opens its charts window when shown");
      qApp->installEventFilter(&charts_opener_);
    }
  }
  void cleanupTestCase() {
    if (qEnvironmentVariableIntValue("LUMAQ_TEST_CHARTS_OPEN") == 1)
      QVERIFY2(charts_opener_.opened > 20, "the charts window was open in the tests");
  }

  void init() {
    boxes_.clear();
    SetErrorBoxShower([this](const QString&, const QString& text) { boxes_ << text; });
  }
  void cleanup() { SetErrorBoxShower({}); }

  void StartUpState() {
    TMf mf;
    QCOMPARE(mf.windowTitle(), QString("Selkarn population growth ()"));
    for (int c = 1; c <= 16; ++c) {
      QCOMPARE(mf.Cell(c, 0), "  " + std::to_string(c - 1));
      for (int r = 1; r <= 4; ++r) QCOMPARE(mf.Cell(c, r), std::string("0"));
    }
    QCOMPARE(mf.Cell(0, 0), std::string());
    for (int r = 1; r <= 3; ++r) QCOMPARE(mf.Cell(0, r), std::string("   %"));
    QCOMPARE(mf.Cell(0, 4), std::string(" 1"));
    for (QLineEdit* box :
         {Box(mf, "NewPopBox"), Box(mf, "YearGrowthBox"), Box(mf, "OverallGrowthBox"),
          Box(mf, "MeanAnnGrowthBox"), Box(mf, "Varbox"), Box(mf, "ExtinctionsBox")})
      QCOMPARE(box->text(), QString("##"));
    QCOMPARE(Box(mf, "OldPopBox")->text(), QString("0"));
    QCOMPARE(Label(mf, "TrialsRunLbl")->text(), QString("No trials run."));
    QCOMPARE(Label(mf, "BCfracLabel")->text(),
             QString("Added mortality as % of total mortality ="));
    QCOMPARE(Box(mf, "Runsbox")->text(), QString("1"));
    QCOMPARE(Box(mf, "NofTrialsBox")->text(), QString("1"));
    QCOMPARE(Button(mf, "StartBtn")->text(), QString("Run"));
    QCOMPARE(mf.StartTag(), 0);
    QCOMPARE(Child<QProgressBar>(mf, "ProgressBar1")->minimum(), 0);
    QCOMPARE(Child<QProgressBar>(mf, "ProgressBar1")->maximum(), 100);
    QCOMPARE(Child<QProgressBar>(mf, "ProgressBar1")->value(), 0);
    QCOMPARE(mf.DialogFileName(FileDialog::OpenLumaqFileDialog), std::string());
    QCOMPARE(mf.DialogFileName(FileDialog::SaveLumaqFileDialog), std::string("*.lmq"));
    QCOMPARE(mf.State().Year, 1);
    QCOMPARE(mf.State().DeathRisk[15], 1000);
    QVERIFY(boxes_.isEmpty());

    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    for (QWidget* hidden :
         {static_cast<QWidget*>(Label(mf, "ByLbl1")), static_cast<QWidget*>(Label(mf, "ByLbl2")),
          static_cast<QWidget*>(Label(mf, "Bylbl3")),
          static_cast<QWidget*>(Child<QProgressBar>(mf, "ProgressBar1"))})
      QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
    QVERIFY(Grid(mf)->hasFocus());
    QCOMPARE(Grid(mf)->CurrentColumn(), 1);
    QCOMPARE(Grid(mf)->CurrentRow(), 1);
    QVERIFY(!Grid(mf)->EditorOpen());
    // Centred on the screen, the client area as stored.
    QCOMPARE(Child<QWidget>(mf, "Client")->size(), QSize(632, 384));
    QCOMPARE(mf.size(), QSize(632, 384));
    const QRect screen = mf.screen()->geometry();
    QCOMPARE(mf.frameGeometry().left(),
             std::max(0, (screen.width() - mf.frameGeometry().width()) / 2));
    QCOMPARE(mf.frameGeometry().top(),
             std::max(0, (screen.height() - mf.frameGeometry().height()) / 2));
  }

  void ControlsByNameAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("points");
    const struct {
      const char* name;
      QRect geometry;
      const char* text;
      int points;
    } rows[] = {
        {"Label7", {16, 6, 62, 16}, "FEMALES", 10},
        {"Label13",
         {216, 10, 385, 13},
         "Load or enter values in the table. Clicking on the table resets year counter to zero.",
         9},
        {"Label3", {16, 27, 60, 16}, "Age class", 10},
        {"Label4", {16, 47, 96, 16}, "Natural mortality", 10},
        {"Label5", {16, 67, 94, 16}, "Added mortality", 10},
        {"Label6", {16, 87, 98, 16}, "Births of females", 10},
        {"Label8", {16, 107, 96, 16}, "N at start of year", 10},
        {"ValGrid", {120, 24, 497, 104}, nullptr, 8},
        {"BCfracLabel", {219, 128, 182, 13}, "Added mortality as % of total mortality =", 9},
        {"Bevel2", {120, 152, 497, 73}, nullptr, 8},
        {"Label9", {128, 169, 135, 16}, "Run for                 year(s)", 10},
        {"Runsbox", {176, 165, 41, 24}, "1", 10},
        {"Label21", {147, 192, 111, 16}, "Run                 trial(s)", 10},
        {"NofTrialsBox", {176, 189, 41, 24}, "1", 10},
        {"StartBtn", {312, 168, 73, 25}, "Run", 8},
        {"ProgressBar1", {280, 200, 137, 17}, nullptr, 8},
        {"LoadBtn", {440, 160, 73, 25}, "Load values", 8},
        {"SaveBtn", {440, 192, 73, 25}, "Save values", 8},
        {"InfoBtn", {528, 160, 73, 25}, "Notes", 8},
        {"CloseBtn", {528, 192, 73, 25}, "Exit", 8},
        {"Bevel1", {120, 240, 497, 132}, nullptr, 8},
        {"Label1", {128, 248, 163, 16}, "Changes   -  in last year", 10},
        {"Label16", {400, 248, 153, 16}, "- in all trial sequences", 10},
        {"Label2", {128, 274, 182, 16}, "Total of females at start of year", 10},
        {"OldPopBox", {320, 272, 57, 24}, "0", 10},
        {"Label10", {128, 300, 180, 16}, "Total of females at end of year", 10},
        {"NewPopBox", {320, 296, 57, 24}, "##", 10},
        {"Label11", {128, 324, 108, 16}, "Growth in last year", 10},
        {"YearGrowthBox", {320, 320, 57, 24}, "##", 10},
        {"Label12", {128, 348, 181, 16}, "Growth since start of sequence", 10},
        {"OverallGrowthBox", {320, 344, 57, 24}, "##", 10},
        {"TrialsRunLbl", {400, 275, 70, 16}, "No trials run.", 10},
        {"Label15", {400, 310, 98, 16}, "Annual % growth", 10},
        {"Label19", {509, 300, 34, 16}, "mean", 10},
        {"MeanAnnGrowthBox", {552, 296, 57, 24}, "##", 10},
        {"Label14", {488, 324, 55, 16}, "variance ", 10},
        {"Varbox", {552, 320, 57, 24}, "##", 10},
        {"ExtinctLbl", {400, 348, 63, 16}, "Extinctions", 10},
        {"ExtinctionsBox", {552, 344, 57, 24}, "##", 10},
        {"ByLbl1", {25, 192, 67, 27}, "Lumaq", 18},
        {"ByLbl2", {26, 224, 63, 13}, "for Win 95 by", 8},
        {"Bylbl3", {22, 240, 70, 13}, nullptr, 8},
        {"BitBtn1", {8, 264, 97, 49}, "", 8},
    };
    for (const auto& row : rows)
      QTest::newRow(row.name) << row.name << row.geometry
                              << (row.text ? QString::fromLatin1(row.text) : QString())
                              << row.points;
  }
  void ControlsByNameAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, points);
    TMf mf;
    auto* widget = Child<QWidget>(mf, "Client")->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), Child<QWidget>(mf, "Client"));
    QCOMPARE(widget->pos(), geometry.topLeft());
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      // Labels size themselves to their texts, never smaller than the stored size.
      QVERIFY(label->width() >= geometry.width());
      QVERIFY(label->height() >= geometry.height());
      QVERIFY(label->width() >= label->sizeHint().width());
    } else {
      QCOMPARE(widget->size(), geometry.size());
    }
    if (!text.isNull()) {
      if (auto* label = qobject_cast<QLabel*>(widget)) QCOMPARE(label->text(), text);
      if (auto* box = qobject_cast<QLineEdit*>(widget)) QCOMPARE(box->text(), text);
      if (auto* button = qobject_cast<QPushButton*>(widget)) QCOMPARE(button->text(), text);
    }
    QCOMPARE(widget->font().pointSize(), points);
  }

  void FontsAndKinds() {
    TMf mf;
    QCOMPARE(mf.font().pointSize(), 8);
    QVERIFY(Label(mf, "Label1")->font().bold());
    QVERIFY(Label(mf, "Label16")->font().bold());
    QVERIFY(!Label(mf, "Label2")->font().bold());
    QCOMPARE(Label(mf, "ByLbl1")->font().styleHint(), QFont::Serif);
    QCOMPARE(Label(mf, "Label2")->font().styleHint(), QFont::SansSerif);
    QCOMPARE(Button(mf, "StartBtn")->palette().color(QPalette::ButtonText), QColor(Qt::black));
    for (QLineEdit* out : {Box(mf, "OldPopBox"), Box(mf, "NewPopBox"), Box(mf, "YearGrowthBox"),
                           Box(mf, "OverallGrowthBox"), Box(mf, "MeanAnnGrowthBox"),
                           Box(mf, "Varbox"), Box(mf, "ExtinctionsBox")}) {
      QVERIFY(out->isReadOnly());
      QCOMPARE(out->focusPolicy(), Qt::ClickFocus);  // clicked into, but no tab stop
    }
    for (QLineEdit* in : {Box(mf, "Runsbox"), Box(mf, "NofTrialsBox")}) {
      QVERIFY(!in->isReadOnly());
      QCOMPARE(in->focusPolicy(), Qt::StrongFocus);
    }
    QCOMPARE(Child<Bevel>(mf, "Bevel2")->shape(), Bevel::Shape::Etched);
    QCOMPARE(Child<Bevel>(mf, "Bevel1")->shape(), Bevel::Shape::Sunken);
    QCOMPARE(Button(mf, "BitBtn1")->iconSize(), QSize(86, 40));
    QVERIFY(!Button(mf, "BitBtn1")->icon().isNull());
    QVERIFY(!mf.windowIcon().isNull());
    QVERIFY(!Label(mf, "Bylbl3")->text().isEmpty());
  }

  void TipsOnlyOnTheirControls() {
    TMf mf;
    const QMap<QString, QString> tips = {
        {"Label3", "Year starts at birthday"},
        {"Label4", "% risk to one decimal place. Young up to age 1 also die."},
        {"Label5",
         "% risks are used to derive overall risk, which is less than the sum of the two risks"},
        {"Label6", "% chance of a female calf"},
        {"Label8", "All numbers relate to females only"},
        {"BCfracLabel", "= % of the sum of risks * number in each year class"},
        {"Label9",
         "if Trials (below) is set to 1 you can step through the simulation 1 or more years at a "
         "time"},
        {"Label21", "The same starting population is used in each trial, and shown at the end"},
        // The buttons' keys follow the specified texts.
        {"StartBtn", "F5 runs; F6 shows the charts of the last run"},
        {"LoadBtn", "Loads values for all parameters from an  *.lmq file (Ctrl+O)"},
        {"SaveBtn", "Saves start parameters to an *.lmq file (Ctrl+S)"},
        {"InfoBtn", "(F1)"},
        {"Label12", "shown for single trial sequences only"},
        {"Label19", "This is the 'compound interest' rate"},
        {"MeanAnnGrowthBox", "Mean of all years since RUN started. "},
        {"Label14", "of % growth for each year run"},
        {"Varbox", "Mean of all years since RUN started. "},
        {"ExtinctionsBox", "Female population reached zero"},
    };
    int with_tip = 0;
    for (QWidget* widget : mf.findChildren<QWidget*>()) {
      const QString name = widget->objectName();
      if (tips.contains(name)) {
        QCOMPARE(widget->toolTip(), tips[name]);
        QCOMPARE(widget->toolTipDuration(), 2500);
        ++with_tip;
      } else {
        QVERIFY2(widget->toolTip().isEmpty(), qPrintable(name));
      }
    }
    QCOMPARE(with_tip, int(tips.size()));
    QVERIFY(mf.toolTip().isEmpty());
    QCOMPARE(mf.style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
  }

  void FocusOrderCyclesThroughTabStops() {
    TMf mf;
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    Box(mf, "Runsbox")->setFocus(Qt::MouseFocusReason);
    const QStringList order = {"NofTrialsBox", "StartBtn", "LoadBtn", "SaveBtn",
                               "CloseBtn",     "BitBtn1",  "InfoBtn", "ValGrid"};
    for (const QString& next : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), next);
    }
  }

  void InputBoxSelectsAllWhenTabbedInto() {
    TMf mf;
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    Button(mf, "InfoBtn")->setFocus(Qt::MouseFocusReason);
    Box(mf, "Runsbox")->setText("25");
    QTest::keyClick(Button(mf, "InfoBtn"), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), Box(mf, "NofTrialsBox"));
    QTest::keyClick(Box(mf, "NofTrialsBox"), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), Box(mf, "Runsbox"));
    QCOMPARE(Box(mf, "Runsbox")->selectedText(), QString("25"));
    QTest::keyClicks(Box(mf, "Runsbox"), "7");
    QCOMPARE(mf.Text(Control::Runsbox), std::string("7"));
  }

  // The boxes take texts of any length, whether typed, pasted or written by the program.
  void BoxesHaveNoLengthLimit() {
    TMf mf;
    const QString digits = QString("1") + QString(40000, u'0');
    for (QLineEdit* box :
         {Box(mf, "Runsbox"), Box(mf, "NofTrialsBox"), Box(mf, "OldPopBox"), Box(mf, "NewPopBox"),
          Box(mf, "YearGrowthBox"), Box(mf, "OverallGrowthBox"), Box(mf, "MeanAnnGrowthBox"),
          Box(mf, "Varbox"), Box(mf, "ExtinctionsBox")}) {
      box->setText(digits);
      QCOMPARE(box->text().size(), digits.size());
    }
    // Typing goes on past the 32767 characters where a box would stop by default.
    Box(mf, "Runsbox")->setText(digits.left(32767));
    Box(mf, "Runsbox")->end(false);
    QTest::keyClicks(Box(mf, "Runsbox"), "55");
    QCOMPARE(Box(mf, "Runsbox")->text().size(), qsizetype{32769});
  }

  void ScrollBarsWhenSmallerThanTheControls() {
    TMf mf;
    mf.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mf));
    QCOMPARE(Child<QScrollArea>(mf, "ClientScroll")->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(Child<QScrollArea>(mf, "ClientScroll")->verticalScrollBar()->maximum(), 0);
    mf.resize(300, 200);
    QTRY_VERIFY(Child<QScrollArea>(mf, "ClientScroll")->horizontalScrollBar()->isVisible());
    QTRY_VERIFY(Child<QScrollArea>(mf, "ClientScroll")->verticalScrollBar()->isVisible());
    QVERIFY(Child<QScrollArea>(mf, "ClientScroll")->horizontalScrollBar()->maximum() > 0);
    QCOMPARE(Child<QWidget>(mf, "Client")->size(), QSize(632, 384));
    QCOMPARE(Button(mf, "CloseBtn")->geometry(), QRect(528, 192, 73, 25));
    // Every control stays reachable.
    Child<QScrollArea>(mf, "ClientScroll")->ensureWidgetVisible(Box(mf, "ExtinctionsBox"));
    const QRect shown(Box(mf, "ExtinctionsBox")
                          ->mapTo(Child<QScrollArea>(mf, "ClientScroll")->viewport(), QPoint(0, 0)),
                      Box(mf, "ExtinctionsBox")->size());
    QVERIFY(Child<QScrollArea>(mf, "ClientScroll")->viewport()->rect().contains(shown));
  }

  void SurfaceTexts() {
    TMf mf;
    mf.SetText(Control::OldPopBox, "123");
    QCOMPARE(Box(mf, "OldPopBox")->text(), QString("123"));
    mf.SetText(Control::TrialsRunLbl, "1 trials of 5 years run.");
    QCOMPARE(Label(mf, "TrialsRunLbl")->text(), QString("1 trials of 5 years run."));
    QVERIFY(Label(mf, "TrialsRunLbl")->width() >= Label(mf, "TrialsRunLbl")->sizeHint().width());
    mf.SetText(Control::StartBtn, "RUNNING");
    QCOMPARE(Button(mf, "StartBtn")->text(), QString("RUNNING"));
    QCOMPARE(mf.Text(Control::StartBtn), std::string("RUNNING"));
    Box(mf, "Runsbox")->setText("12 ");
    QCOMPARE(mf.Text(Control::Runsbox), std::string("12 "));
    mf.SetTitle("Selkarn population growth (/tmp/a b.lmq)");
    QCOMPARE(mf.windowTitle(), QString("Selkarn population growth (/tmp/a b.lmq)"));
    mf.SetCell(3, 2, "12.5 ");
    QCOMPARE(Grid(mf)->Cell(3, 2), std::string("12.5 "));
    mf.SetStartTag(1);
    QCOMPARE(mf.StartTag(), 1);
  }

  void SettingTheSameTextKeepsTheSelection() {
    TMf mf;
    mf.SetText(Control::Varbox, "4.5");
    Box(mf, "Varbox")->selectAll();
    mf.SetText(Control::Varbox, "4.5");
    QCOMPARE(Box(mf, "Varbox")->selectedText(), QString("4.5"));
    mf.SetText(Control::Varbox, "4.6");
    QCOMPARE(Box(mf, "Varbox")->selectedText(), QString());
  }

  void SurfaceVisibility() {
    TMf mf;
    mf.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mf));
    mf.SetVisible(Control::ProgressBar1, true);
    QVERIFY(Child<QProgressBar>(mf, "ProgressBar1")->isVisible());
    mf.SetVisible(Control::ProgressBar1, false);
    QVERIFY(!Child<QProgressBar>(mf, "ProgressBar1")->isVisible());
    mf.SetVisible(Control::Bylbl3, true);
    QVERIFY(Label(mf, "Bylbl3")->isVisible());
  }

  void ProgressBarRange() {
    TMf mf;
    try {
      mf.SetProgressMaximum(-1);
      QFAIL("a negative maximum was accepted");
    } catch (const EPropertyError& failure) {
      QCOMPARE(QString(failure.what()), QString("TProgressBar property out of range"));
    }
    QCOMPARE(Child<QProgressBar>(mf, "ProgressBar1")->maximum(), 100);  // refused: unchanged
    mf.SetProgressMaximum(0);
    QCOMPARE(Child<QProgressBar>(mf, "ProgressBar1")->minimum(), 0);
    QVERIFY(Child<QProgressBar>(mf, "ProgressBar1")->maximum() >
            0);  // an empty bar, not a busy indicator
    QCOMPARE(Child<QProgressBar>(mf, "ProgressBar1")->value(), 0);
    mf.SetProgressMaximum(2147483647);
    QCOMPARE(Child<QProgressBar>(mf, "ProgressBar1")->maximum(), 2147483647);
    mf.SetProgressPosition(70000);
    QCOMPARE(Child<QProgressBar>(mf, "ProgressBar1")->value(), 70000);
    // The previous position stays against a smaller maximum, shown full.
    mf.SetProgressMaximum(5);
    QCOMPARE(Child<QProgressBar>(mf, "ProgressBar1")->value(), 5);
    mf.SetProgressPosition(3);
    QCOMPARE(Child<QProgressBar>(mf, "ProgressBar1")->value(), 3);
  }

  // The run keeps the event loop waiting, so these must paint at once.
  void RunningCaptionProgressAndExtinctionsPaintAtOnce() {
    TMf mf;
    mf.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mf));
    QTest::qWait(50);
    PaintSpy button(Button(mf, "StartBtn")), bar(Child<QProgressBar>(mf, "ProgressBar1")),
        extinctions(Box(mf, "ExtinctionsBox")), old_pop(Box(mf, "OldPopBox"));
    mf.SetText(Control::StartBtn, "RUNNING");
    QCOMPARE(button.texts, QStringList{"RUNNING"});
    mf.SetProgressMaximum(4);
    mf.SetVisible(Control::ProgressBar1, true);
    mf.SetProgressPosition(1);
    mf.SetProgressPosition(2);
    QVERIFY(bar.texts.contains("1"));
    QVERIFY(bar.texts.contains("2"));
    mf.SetText(Control::ExtinctionsBox, "3");
    mf.Repaint(Control::ExtinctionsBox);
    QCOMPARE(extinctions.texts, QStringList{"3"});
    mf.SetText(Control::OldPopBox, "77");  // waits for the event loop
    QVERIFY(old_pop.texts.isEmpty());
  }

  void CreditsWhileAMouseButtonIsHeld_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
  }
  void CreditsWhileAMouseButtonIsHeld() {
    QFETCH(Qt::MouseButton, button);
    TMf mf;
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    QTest::mousePress(Button(mf, "BitBtn1"), button);
    QVERIFY(Label(mf, "ByLbl1")->isVisible());
    QVERIFY(Label(mf, "ByLbl2")->isVisible());
    QVERIFY(Label(mf, "Bylbl3")->isVisible());
    QCOMPARE(Label(mf, "ByLbl1")->text(), QString("Lumaq"));
    QCOMPARE(Label(mf, "ByLbl2")->text(), QString("for Win 95 by"));
    QTest::mouseRelease(Button(mf, "BitBtn1"), button);
    QVERIFY(!Label(mf, "ByLbl1")->isVisible());
    QVERIFY(!Label(mf, "ByLbl2")->isVisible());
    QVERIFY(!Label(mf, "Bylbl3")->isVisible());
  }

  void CreditsReleaseAwayFromThePictureButton_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("left") << Qt::LeftButton << true;
    QTest::newRow("right") << Qt::RightButton << false;
    QTest::newRow("middle") << Qt::MiddleButton << false;
  }
  void CreditsReleaseAwayFromThePictureButton() {
    // The left button's release hides the credits wherever it happens; another button's
    // release only over the picture button, so the credits stay when it is let go elsewhere.
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, hidden);
    TMf mf;
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    QTest::mousePress(Button(mf, "BitBtn1"), button);
    QVERIFY(Label(mf, "ByLbl1")->isVisible());
    // Released 40 pixels right of the button, still delivered to it as its press grabbed it.
    const QPoint away(Button(mf, "BitBtn1")->width() + 40, Button(mf, "BitBtn1")->height() / 2);
    QMouseEvent release(QEvent::MouseButtonRelease, away, Button(mf, "BitBtn1")->mapToGlobal(away),
                        button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Button(mf, "BitBtn1"), &release);
    QCOMPARE(!Label(mf, "ByLbl1")->isVisible(), hidden);
    QCOMPARE(!Label(mf, "ByLbl2")->isVisible(), hidden);
    QCOMPARE(!Label(mf, "Bylbl3")->isVisible(), hidden);
    // Over the button the release of any button hides them.
    QTest::mousePress(Button(mf, "BitBtn1"), button);
    QTest::mouseRelease(Button(mf, "BitBtn1"), button);
    QVERIFY(!Label(mf, "ByLbl1")->isVisible());
  }

  void SpaceOnThePictureButtonShowsNothing() {
    TMf mf;
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    Button(mf, "BitBtn1")->setFocus(Qt::TabFocusReason);
    QTest::keyPress(Button(mf, "BitBtn1"), Qt::Key_Space);
    QVERIFY(!Label(mf, "ByLbl1")->isVisible());
    QTest::keyRelease(Button(mf, "BitBtn1"), Qt::Key_Space);
    QTest::keyClick(Button(mf, "BitBtn1"), Qt::Key_Return);
    QVERIFY(!Label(mf, "ByLbl1")->isVisible());
  }

  // The window starts as the in-memory surface of lumaq-batch does once that has been through
  // the same start-up (table filled, then reset): every control, cell, title and name.
  void StartsAsTheMemorySurfaceDoes() {
    TMf mf;
    MemorySurface memory;
    ModelState state;
    InitTable(memory);
    ResetFromTable(state, memory);
    for (const ControlFacts& facts : kControls) {
      const QByteArray name = facts.name;
      QCOMPARE(mf.Text(facts.control) + " <- " + name.toStdString(),
               memory.Text(facts.control) + " <- " + name.toStdString());
      QWidget* widget = mf.findChild<QWidget*>(name);
      QVERIFY2(widget, name);
      QCOMPARE(mf.ControlWidget(facts.control), widget);
      QCOMPARE(widget->isVisibleTo(widget->parentWidget()), memory.Visible(facts.control));
    }
    for (int c = 0; c < kGridColumns; ++c)
      for (int r = 0; r < kGridRows; ++r) QCOMPARE(mf.Cell(c, r), memory.Cell(c, r));
    QCOMPARE(mf.windowTitle().toStdString(), memory.Title());
    QCOMPARE(mf.StartTag(), memory.StartTag());
    for (FileDialog dialog : {FileDialog::OpenLumaqFileDialog, FileDialog::SaveLumaqFileDialog})
      QCOMPARE(mf.DialogFileName(dialog), memory.DialogFileName(dialog));
    // Before its start-up, the in-memory surface shows the window's first title.
    QCOMPARE(MemorySurface().Title(), std::string("Selkarn population change"));
  }

  // Each key acts as a click on its button from the table: the focus moves to the button, so
  // the table's exit event resets the model from the table first, then the button acts.
  void KeysPressTheButtons_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("acted");
    QTest::newRow("F5 runs") << QKeySequence(Qt::Key_F5) << "StartBtn"
                             << "run";
    QTest::newRow("Ctrl+O loads") << QKeySequence(Qt::CTRL | Qt::Key_O) << "LoadBtn"
                                  << "open";
    QTest::newRow("Ctrl+S saves") << QKeySequence(Qt::CTRL | Qt::Key_S) << "SaveBtn"
                                  << "save";
    QTest::newRow("F1 shows the notes") << QKeySequence(Qt::Key_F1) << "InfoBtn"
                                        << "notes";
  }

  void KeysPressTheButtons() {
    QFETCH(QKeySequence, keys);
    QFETCH(QString, button);
    QFETCH(QString, acted);
    TMf mf;
    TAboutForm notes;
    mf.SetNotesWindow(&notes);
    mf.SetClock([] { return 42u; });
    QStringList dialogs;
    mf.SetFileDialogRunner([&](FileDialog dialog, const QString&) -> std::optional<QString> {
      dialogs << (dialog == FileDialog::OpenLumaqFileDialog ? "open" : "save");
      return std::nullopt;
    });
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    auto* grid = mf.findChild<ValGrid*>("ValGrid");
    grid->setFocus(Qt::OtherFocusReason);
    QVERIFY(grid->hasFocus());
    // Written from code, so only the exit event's reset can bring it into the model.
    mf.SetCell(1, kPopulationRow, "7");
    QTest::keySequence(&mf, keys);
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(QApplication::focusWidget(), mf.findChild<QPushButton*>(button));
    QCOMPARE(mf.State().StartPop[0], 7);  // the reset ran
    if (acted == "run") {
      QCOMPARE(mf.Cell(0, kPopulationRow), std::string(" 2"));
      QVERIFY(mf.Text(Control::NewPopBox) != "##");  // a year was simulated
    } else {
      QCOMPARE(mf.Cell(0, kPopulationRow), std::string(" 1"));
    }
    QCOMPARE(dialogs, acted == "open" || acted == "save" ? QStringList{acted} : QStringList{});
    QCOMPARE(notes.isVisible(), acted == "notes");
  }

  // The notes window belongs to the main window: the window manager keeps it with it.
  void NotesAreTransientForTheMainWindow() {
    TMf mf;
    TAboutForm notes;
    mf.SetNotesWindow(&notes);
    mf.show();
    mf.InfoBtnClick();
    QVERIFY(notes.windowHandle());
    QCOMPARE(notes.windowHandle()->transientParent(), mf.windowHandle());
    // X11 window managers are told of the parent (WM_TRANSIENT_FOR) only for a dialog; the
    // notes keep the title bar buttons of a window.
    QCOMPARE(notes.windowType(), Qt::Dialog);
    QVERIFY(notes.windowFlags().testFlags(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
  }

  void EnterAndSpacePressTheFocusedButton() {
    TMf mf;
    TAboutForm notes;
    mf.SetNotesWindow(&notes);
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    Button(mf, "InfoBtn")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Button(mf, "InfoBtn"), Qt::Key_Return);
    QVERIFY(notes.isVisible());
    notes.hide();
    QTest::keyClick(Button(mf, "InfoBtn"), Qt::Key_Space);
    QVERIFY(notes.isVisible());
  }

  // White, the colour of the picture's bottom-left pixel, shows the button's face instead.
  void PictureWhiteShowsTheFaceColour() {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(1, 0, qRgb(128, 128, 128));
    image.setPixel(2, 1, qRgb(60, 60, 60));
    const QImage face = FacePicture(image).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(qAlpha(face.pixel(0, 1)), 0);
    QCOMPARE(qAlpha(face.pixel(0, 0)), 0);
    QCOMPARE(face.pixel(1, 0), qRgba(128, 128, 128, 255));
    QCOMPARE(face.pixel(2, 1), qRgba(60, 60, 60, 255));
    const QImage selkarn = SelkarnPicture().toImage();
    QCOMPARE(selkarn.size(), QSize(86, 40));
    QCOMPARE(qAlpha(selkarn.pixel(0, 39)), 0);
    QVERIFY(selkarn.isGrayscale() || selkarn.hasAlphaChannel());
    QVERIFY(LumaqIcon().availableSizes().contains(QSize(32, 32)));
  }

  void OnlyTheLeftButtonTakesTheFocusToAButton() {
    TMf mf;
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    QVERIFY(Grid(mf)->hasFocus());
    QTest::mouseClick(Button(mf, "LoadBtn"), Qt::RightButton);
    QVERIFY(Grid(mf)->hasFocus());
    QCOMPARE(Button(mf, "LoadBtn")->focusPolicy(), Qt::StrongFocus);
    QTest::mousePress(Button(mf, "BitBtn1"), Qt::LeftButton);
    QVERIFY(Button(mf, "BitBtn1")->hasFocus());
    QTest::mouseRelease(Button(mf, "BitBtn1"), Qt::LeftButton);
  }

  // A right or middle press on an input or output box leaves the focus in the table: no exit
  // event, no reset. A left press takes the focus there and resets.
  void OnlyTheLeftButtonTakesTheFocusToABox_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<Qt::MouseButton>("button");
    for (const char* box : {"Runsbox", "NofTrialsBox", "OldPopBox", "Varbox"}) {
      QTest::addRow("%s right", box) << QString(box) << Qt::RightButton;
      QTest::addRow("%s middle", box) << QString(box) << Qt::MiddleButton;
    }
  }
  void OnlyTheLeftButtonTakesTheFocusToABox() {
    QFETCH(QString, box);
    QFETCH(Qt::MouseButton, button);
    TMf mf;
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    auto* target = mf.findChild<QLineEdit*>(box);
    QVERIFY(target);
    const QString marked = "Selkarn population growth (/tmp/x.lmq)";
    mf.SetTitle(marked.toStdString());
    QVERIFY(Grid(mf)->hasFocus());
    QTest::mousePress(target, button);
    QTest::mouseRelease(target, button);
    // A context menu the press may have opened is closed again.
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QTest::qWait(10);
    QVERIFY(Grid(mf)->hasFocus());
    QCOMPARE(mf.windowTitle(), marked);
    // The policy the press set aside for a moment is back.
    QCOMPARE(target->focusPolicy(), target->isReadOnly() ? Qt::ClickFocus : Qt::StrongFocus);
    QTest::mouseClick(target, Qt::LeftButton);
    QVERIFY(target->hasFocus());
    QCOMPARE(mf.windowTitle(), QString("Selkarn population growth ()"));
  }

  void NotesShownOnceAndSecondPressDoesNothing() {
    TMf mf;
    TAboutForm notes;
    mf.SetNotesWindow(&notes);
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    QVERIFY(!notes.isVisible());
    QTest::mouseClick(Button(mf, "InfoBtn"), Qt::LeftButton);
    QVERIFY(notes.isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&notes));
    notes.move(notes.pos() + QPoint(17, 9));
    const QPoint where = notes.pos();
    // The main window in front again; the second press leaves the notes where they are, behind.
    mf.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    QTest::mouseClick(Button(mf, "InfoBtn"), Qt::LeftButton);
    QTest::qWait(50);
    QVERIFY(notes.isVisible());
    QCOMPARE(notes.pos(), where);
    QCOMPARE(QApplication::activeWindow(), &mf);
    // Closed, then shown again where it was.
    notes.close();
    QVERIFY(!notes.isVisible());
    mf.InfoBtnClick();
    QVERIFY(notes.isVisible());
    QCOMPARE(notes.pos(), where);
  }

  void MinimizingTakesTheNotesAlong() {
    TMf mf;
    TAboutForm notes;
    mf.SetNotesWindow(&notes);
    mf.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mf));
    mf.InfoBtnClick();
    CheckFollowsMinimize(mf, notes);
  }

  void LocaleChangeRereadsTheDecimalSeparator() {
    TMf mf;
    const ScopedDecimalSeparator unlikely('x');
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(&mf, &change);
    QCOMPARE(DecimalSeparator(), DecimalSeparatorFromLocale());
  }

  // A reset that faults stops where the fault arises: what it wrote stays, the box shows the
  // message, and the title and the trials label are left as they were.
  void FailingResetKeepsWhatItChanged() {
    TMf mf;
    mf.SetTitle("Selkarn population growth (/tmp/x.lmq)");
    mf.SetText(Control::TrialsRunLbl, "1 trials of 3 years run.");
    mf.SetText(Control::NewPopBox, "55");
    mf.State().Year = 4;
    mf.SetCell(1, 4, "7");
    mf.SetCell(2, 1, "1E40");  // overflows single precision
    emit Grid(mf)->Click();
    QCOMPARE(boxes_, QStringList{"Floating point overflow."});
    QCOMPARE(mf.State().Year, 1);
    QCOMPARE(mf.Cell(0, 4), std::string(" 1"));
    QCOMPARE(Box(mf, "NewPopBox")->text(), QString("##"));
    QCOMPARE(mf.State().Pop[0], 7);
    QCOMPARE(Label(mf, "TrialsRunLbl")->text(), QString("1 trials of 3 years run."));
    QCOMPARE(mf.windowTitle(), QString("Selkarn population growth (/tmp/x.lmq)"));
  }

  void TableClickAndExitReset() {
    TMf mf;
    mf.SetTitle("Selkarn population growth (/tmp/x.lmq)");
    mf.SetCell(3, 4, "40");
    emit Grid(mf)->Click();
    QCOMPARE(mf.State().StartTotal, 40);
    QCOMPARE(Box(mf, "OldPopBox")->text(), QString("40"));
    QCOMPARE(mf.windowTitle(), QString("Selkarn population growth ()"));
    mf.SetCell(4, 4, "2");
    emit Grid(mf)->Exit();
    QCOMPARE(mf.State().StartTotal, 42);
    QVERIFY(boxes_.isEmpty());
  }

  // A left click on a button while the table has the focus stores the open edit and resets
  // the model from the table before the button acts.
  void LeftClickOnAButtonResetsFromTheTableFirst() {
    TMf mf;
    TAboutForm notes;
    mf.SetNotesWindow(&notes);
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    mf.SetCell(2, 4, "30");  // written from code: no reset yet
    QCOMPARE(mf.State().StartTotal, 0);
    for (int i = 0; i < 3; ++i) QTest::keyClick(Grid(mf), Qt::Key_Down);
    QCOMPARE(Grid(mf)->CurrentRow(), 4);
    QCOMPARE(mf.State().StartTotal, 30);  // each move resets
    QTest::keyClicks(Grid(mf)->focusWidget(), "5");
    QVERIFY(Grid(mf)->EditorOpen());
    int total_when_shown = -1;
    class ShowSpy : public QObject {
     public:
      ShowSpy(TMf* mf, int* total) : mf_(mf), total_(total) {}
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) *total_ = mf_->State().StartTotal;
        return false;
      }
      TMf* mf_;
      int* total_;
    } spy(&mf, &total_when_shown);
    notes.installEventFilter(&spy);
    mf.SetTitle("Selkarn population growth (/tmp/x.lmq)");
    QTest::mouseClick(Button(mf, "InfoBtn"), Qt::LeftButton);
    QCOMPARE(mf.Cell(1, 4), std::string("5"));
    QCOMPARE(total_when_shown, 35);
    QCOMPARE(Box(mf, "OldPopBox")->text(), QString("35"));
    QCOMPARE(mf.windowTitle(), QString("Selkarn population growth ()"));
    QVERIFY(notes.isVisible());
    QVERIFY(boxes_.isEmpty());
  }

  // The user types 5 into the first population cell and clicks Run: the exit of the table
  // stores the 5 and resets before the run starts, so the run begins at year 1 from it.
  void TypedValueThenRunResetsFirst() {
    TMf mf;
    mf.SetClock([] { return 12345u; });
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    for (int i = 0; i < 3; ++i) QTest::keyClick(Grid(mf), Qt::Key_Down);
    QTest::keyClicks(Grid(mf)->focusWidget(), "5");
    QVERIFY(Grid(mf)->EditorOpen());
    QCOMPARE(mf.State().StartTotal, 0);
    PaintSpy caption(Button(mf, "StartBtn"));
    QTest::mouseClick(Button(mf, "StartBtn"), Qt::LeftButton);
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(mf.State().StartTotal, 5);  // the reset of the exit event read the typed 5
    // Every risk is 0 but the oldest class's: the 5 calves of class 0 all live and move up.
    QCOMPARE(mf.Cell(1, 4), std::string("0"));
    QCOMPARE(mf.Cell(2, 4), std::string("5"));
    QCOMPARE(mf.Cell(0, 4), std::string(" 2"));
    QCOMPARE(mf.State().Year, 2);
    QCOMPARE(Label(mf, "TrialsRunLbl")->text(), QString("1 trials of 1 years run."));
    QCOMPARE(Button(mf, "StartBtn")->text(), QString("Run"));
    QVERIFY(!Child<QProgressBar>(mf, "ProgressBar1")->isVisible());
    // The caption was painted as "RUNNING" while the run held the event loop.
    QVERIFY(caption.texts.contains("RUNNING"));
    // A second press steps on from year 2 without a reset: the button has the focus now.
    QTest::mouseClick(Button(mf, "StartBtn"), Qt::LeftButton);
    QCOMPARE(mf.Cell(3, 4), std::string("5"));
    QCOMPARE(mf.Cell(0, 4), std::string(" 3"));
    QCOMPARE(Label(mf, "TrialsRunLbl")->text(), QString("1 trials of 2 years run."));
  }

  // The user types a birth chance too large to use and presses Run: the exit of the table
  // fails, the error box is shown, and the press ends there: Run is not left pressed, and
  // neither its release nor a second release starts a run.
  void FailingExitResetEndsTheButtonPress() {
    TMf mf;
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    mf.SetCell(4, 4, "9");
    for (int i = 0; i < 2; ++i) QTest::keyClick(Grid(mf), Qt::Key_Down);
    QTest::keyClicks(Grid(mf)->focusWidget(), "1e6000");
    QSignalSpy pressed(Button(mf, "StartBtn"), &QPushButton::pressed);
    QSignalSpy clicked(Button(mf, "StartBtn"), &QPushButton::clicked);
    QTest::mousePress(Button(mf, "StartBtn"), Qt::LeftButton);
    QCOMPARE(boxes_, QStringList{"Invalid floating point operation."});
    QCOMPARE(mf.Cell(1, 3), std::string("1e6000"));  // stored before the failing reset
    QVERIFY(!Button(mf, "StartBtn")->isDown());
    QCOMPARE(pressed.count(), 0);
    QTest::mouseRelease(Button(mf, "StartBtn"), Qt::LeftButton);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(Label(mf, "TrialsRunLbl")->text(), QString("No trials run."));
    QCOMPARE(Button(mf, "StartBtn")->text(), QString("Run"));
    // The focus went to Run; the next click on it runs, from the model as the failure left it.
    QVERIFY(Button(mf, "StartBtn")->hasFocus());
    QTest::mouseClick(Button(mf, "StartBtn"), Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(Label(mf, "TrialsRunLbl")->text(), QString("1 trials of 1 years run."));
  }

  void ProgressBarPaintedDuringARunOfSeveralTrials() {
    TMf mf;
    mf.SetClock([] { return 7u; });
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    Box(mf, "NofTrialsBox")->setText("3");
    Box(mf, "Runsbox")->setText("2");
    PaintSpy bar(Child<QProgressBar>(mf, "ProgressBar1"));
    QTest::mouseClick(Button(mf, "StartBtn"), Qt::LeftButton);
    QVERIFY(boxes_.isEmpty());
    for (const char* position : {"1", "2", "3"}) QVERIFY2(bar.texts.contains(position), position);
    QCOMPARE(Label(mf, "TrialsRunLbl")->text(), QString("3 trials of up to 2 years run."));
    QVERIFY(!Child<QProgressBar>(mf, "ProgressBar1")->isVisible());
  }

  void NegativeTrialsShowTheProgressBarFailure() {
    TMf mf;
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    Box(mf, "NofTrialsBox")->setText("-1");
    QTest::mouseClick(Button(mf, "StartBtn"), Qt::LeftButton);
    QCOMPARE(boxes_, QStringList{"TProgressBar property out of range."});
    QCOMPARE(mf.State().Trials, -1);
    QVERIFY(!Child<QProgressBar>(mf, "ProgressBar1")->isVisible());
  }

  void LoadAndSaveThroughScriptedDialogs() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath("start.lmq");
    const QString target = dir.filePath("copy");  // no extension added
    QByteArray file;
    for (int n = 1; n <= 64; ++n) file += (n <= 48 ? QByteArray("1.5") : QByteArray("3")) + "\r\n";
    WriteAll(source, file);

    TMf mf;
    QList<QPair<FileDialog, QString>> offered;
    QList<std::optional<QString>> answers = {source, std::nullopt, target, std::nullopt};
    mf.SetFileDialogRunner([&](FileDialog dialog, const QString& name) {
      offered.append({dialog, name});
      return answers.takeFirst();
    });
    QTest::mouseClick(Button(mf, "LoadBtn"), Qt::LeftButton);
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(mf.Cell(16, 3), std::string("1.5"));
    QCOMPARE(mf.Cell(1, 4), std::string("3"));
    QCOMPARE(mf.State().StartTotal, 48);
    // 1.5 % natural and 1.5 % added: 1000 * (1 - 0.985 * 0.985) = 29.775 per mille.
    QCOMPARE(mf.State().DeathRisk[0], 30);
    QCOMPARE(mf.windowTitle(), "Selkarn population growth (" + source + ")");
    // A cancelled load changes nothing and offers the name confirmed before.
    mf.SetCell(1, 4, "9");
    QTest::mouseClick(Button(mf, "LoadBtn"), Qt::LeftButton);
    QCOMPARE(mf.Cell(1, 4), std::string("9"));
    QCOMPARE(mf.windowTitle(), "Selkarn population growth (" + source + ")");
    // Save writes the table's texts, byte for byte.
    QTest::mouseClick(Button(mf, "SaveBtn"), Qt::LeftButton);
    QVERIFY(boxes_.isEmpty());
    QByteArray expected = file;
    expected.replace(48 * 5, 3, "9\r\n");
    QCOMPARE(ReadAll(target), expected);
    QCOMPARE(mf.windowTitle(), "Selkarn population growth (" + target + ")");
    QTest::mouseClick(Button(mf, "SaveBtn"), Qt::LeftButton);  // cancelled
    // Each dialog offered its own last name; the save dialog started with "*.lmq".
    QCOMPARE(offered.size(), 4);
    QCOMPARE(offered[0], qMakePair(FileDialog::OpenLumaqFileDialog, QString()));
    QCOMPARE(offered[1], qMakePair(FileDialog::OpenLumaqFileDialog, source));
    QCOMPARE(offered[2], qMakePair(FileDialog::SaveLumaqFileDialog, QString("*.lmq")));
    QCOMPARE(offered[3], qMakePair(FileDialog::SaveLumaqFileDialog, target));
    QCOMPARE(mf.DialogFileName(FileDialog::OpenLumaqFileDialog), source.toStdString());
    QCOMPARE(mf.DialogFileName(FileDialog::SaveLumaqFileDialog), target.toStdString());
  }

  // A press is recorded with the table's file while the title names the file it was loaded
  // from: after a load, or a save over that file; not after a save to another file, a load
  // that failed, or a reset from the table.
  void APressKeepsTheFileTheTitleNames() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath("start.lmq");
    QByteArray file;
    for (int n = 1; n <= 64; ++n) file += (n <= 48 ? QByteArray("10") : QByteArray("5")) + "\r\n";
    WriteAll(source, file);
    TMf mf;
    std::optional<QString> answer;
    mf.SetFileDialogRunner([&](FileDialog, const QString&) { return answer; });
    mf.SetText(Control::NofTrialsBox, "2");  // each press a run of its own, no steps joined
    mf.SetText(Control::Runsbox, "2");
    const auto file_of_press = [&mf] {
      Button(mf, "StartBtn")->click();
      return QString::fromStdString(mf.LastRunRecord().Last()->file);
    };
    const auto click = [&](const char* button, const QString& path) {
      answer = path;
      Button(mf, button)->click();
    };
    QCOMPARE(file_of_press(), QString());  // a table typed, never loaded
    click("LoadBtn", source);
    QCOMPARE(file_of_press(), source);
    click("SaveBtn", source);
    QCOMPARE(file_of_press(), source);
    click("SaveBtn", dir.filePath("other.lmq"));
    QCOMPARE(file_of_press(), QString());
    click("LoadBtn", source);
    QCOMPARE(file_of_press(), source);
    click("LoadBtn", dir.filePath("missing.lmq"));
    QCOMPARE(boxes_, QStringList{"File not found."});
    QCOMPARE(mf.windowTitle(), "Selkarn population growth (" + source + ")");  // as it was
    QCOMPARE(file_of_press(), QString());
    click("LoadBtn", source);
    QCOMPARE(file_of_press(), source);
    emit Grid(mf)->Click();  // a click in the table: a reset from its texts
    QCOMPARE(mf.windowTitle(), QString("Selkarn population growth ()"));
    QCOMPARE(file_of_press(), QString());
    QCOMPARE(boxes_.size(), 1);
  }

  void LoadingAMissingFileShowsFileNotFound() {
    QTemporaryDir dir;
    TMf mf;
    const QString missing = dir.filePath("missing.lmq");
    mf.SetFileDialogRunner([&](FileDialog, const QString&) { return missing; });
    QTest::mouseClick(Button(mf, "LoadBtn"), Qt::LeftButton);
    QCOMPARE(boxes_, QStringList{"File not found."});
    QCOMPARE(mf.windowTitle(), QString("Selkarn population growth ()"));
    QCOMPARE(mf.Cell(1, 1), std::string("0"));
    // The open dialog keeps the name, although the load failed.
    QCOMPARE(mf.DialogFileName(FileDialog::OpenLumaqFileDialog), missing.toStdString());
  }

  // The platform's dialogs: their filter, no extension added, and a save over an existing
  // file without a question.
  void PlatformDialogs() {
    QTemporaryDir dir;
    const QString existing = dir.filePath("old.lmq");
    WriteAll(existing, "old");
    TMf mf;
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    struct Seen {
      QStringList filters;
      bool wide = false;
      QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
      QFileDialog::FileMode fileMode = QFileDialog::ExistingFile;
      bool confirms = true;
      QString suffix = "?";
      bool asked = false;
      QStringList offered;
    } seen;
    QStringList answers;
    QTimer driver;
    connect(&driver, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen.asked = true;
        box->reject();
      } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        seen.filters = dialog->nameFilters();
        // Open at least as large as the dialog asks for, so no column is cut.
        seen.wide = dialog->width() >= dialog->sizeHint().width() && dialog->width() >= 700;
        seen.mode = dialog->acceptMode();
        seen.fileMode = dialog->fileMode();
        seen.confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        seen.suffix = dialog->defaultSuffix();
        auto* name_box = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name_box);
        seen.offered << name_box->text();
        name_box->setText(answers.takeFirst());   // as typed by the user
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, as the OK button
      }
    });
    driver.start(20);

    // Confirming the offered pattern shows the dialog again; then a name is typed.
    answers = {"*.lmq", existing};
    QVERIFY(mf.RunDialog(FileDialog::SaveLumaqFileDialog));
    QCOMPARE(seen.offered, (QStringList{"*.lmq", "*.lmq"}));
    QVERIFY(answers.isEmpty());
    QCOMPARE(seen.filters, QStringList{"Lumaq Files (*.lmq)"});
    QVERIFY(seen.wide);
    QCOMPARE(seen.mode, QFileDialog::AcceptSave);
    QVERIFY(!seen.confirms);
    QVERIFY(!seen.asked);
    QCOMPARE(seen.suffix, QString());
    QCOMPARE(QString::fromStdString(mf.DialogFileName(FileDialog::SaveLumaqFileDialog)), existing);
    answers = {existing};
    mf.SaveBtnClick();
    QVERIFY(!seen.asked);
    QCOMPARE(seen.offered.last(), QString("old.lmq"));  // the last name is offered again
    QCOMPARE(ReadAll(existing).size(), 64 * 3);         // replaced: 64 lines "0" CR LF

    answers = {dir.filePath("typed")};
    QVERIFY(mf.RunDialog(FileDialog::OpenLumaqFileDialog));
    QCOMPARE(seen.mode, QFileDialog::AcceptOpen);
    QCOMPARE(seen.fileMode, QFileDialog::AnyFile);  // a missing file is accepted
    // Files saved without the extension are reachable too.
    QCOMPARE(seen.filters, (QStringList{"Lumaq Files (*.lmq)", "All files (*)"}));
    QVERIFY(seen.wide);
    QCOMPARE(mf.DialogFileName(FileDialog::OpenLumaqFileDialog),
             dir.filePath("typed").toStdString());
    driver.stop();
  }

  // Exit queues the end of the event loop; nothing is asked.
  void ExitEndsTheEventLoop() {
    TMf mf;
    TAboutForm notes;
    mf.SetNotesWindow(&notes);
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    mf.InfoBtnClick();
    QTimer::singleShot(0, [&] { QTest::mouseClick(Button(mf, "CloseBtn"), Qt::LeftButton); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(boxes_.isEmpty());
  }

  void ClosingTheMainWindowEndsTheProgramWithNotesOpen() {
    TMf mf;
    TAboutForm notes;
    mf.SetNotesWindow(&notes);
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    mf.InfoBtnClick();
    QVERIFY(notes.isVisible());
    QTimer::singleShot(0, [&] { mf.close(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 0);
  }
};

}  // namespace lumaq

LUMAQ_QTEST_MAIN(lumaq::MainWindowTest)
#include "main_window_test.moc"
