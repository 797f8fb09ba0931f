// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Stopping a run from the window: Escape and a close request stop it after the current year;
// nothing else the user does during the run is taken, and the window works as usual after it.
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "qt_test_main.h"
#include "ui/error_box.h"
#include "ui/main_window.h"
#include "ui/notes_window.h"
#include "ui/run_stopper.h"
#include "ui/val_grid.h"
#include "window_child.h"

namespace lumaq {

namespace {

// Acts once, as soon as the window shows a run under way (the caption "RUNNING"): from inside
// the run, as the user would while it lasts.
class DuringTheRun : public QObject {
 public:
  DuringTheRun(TMf* mf, std::function<void()> act) : mf_(mf), act_(std::move(act)) {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] {
      if (Button(*mf_, "StartBtn")->text() != "RUNNING") return;
      timer_.stop();
      acted_ = true;
      act_();
    });
    timer_.start();
  }
  bool Acted() const { return acted_; }

 private:
  TMf* mf_;
  std::function<void()> act_;
  QTimer timer_;
  bool acted_ = false;
};

// The table: 1 female in each class, no deaths but the oldest class's and a calf only for the
// survivors of class 14: 16 females every year, for ever. A run of this never ends by itself.
void FillEndlessTable(TMf& mf) {
  for (int c = 1; c <= 16; ++c) {
    mf.SetCell(c, 1, "0");
    mf.SetCell(c, 2, "0");
    mf.SetCell(c, 3, c == 15 ? "100" : "0");
    mf.SetCell(c, 4, "1");
  }
}

// 40 % natural mortality, no births, 3 + 2 females: each trial dies out within a few years,
// within 16 at the latest, as the oldest class dies whatever its rates. (With births some
// trials would live on for all the years asked, and a quick run completes hundreds of trials
// before the window takes the stop.)
void FillDwindlingTable(TMf& mf) {
  for (int c = 1; c <= 15; ++c) {
    mf.SetCell(c, 1, "40");
    mf.SetCell(c, 3, "0");
  }
  mf.SetCell(1, 4, "3");
  mf.SetCell(2, 4, "2");
}

std::vector<std::string> PopulationRow(const TMf& mf) {
  std::vector<std::string> row;
  for (int c = 0; c <= 16; ++c) row.push_back(mf.Cell(c, 4));
  return row;
}

// The count of trials in "K trials of up to Y years run.", or -1.
std::int64_t TrialsRun(const TMf& mf, const QString& years) {
  static const QRegularExpression pattern("^(\\d+) trials of up to (\\d+) years run\\.$");
  const QRegularExpressionMatch match = pattern.match(Label(mf, "TrialsRunLbl")->text());
  if (!match.hasMatch() || match.captured(2) != years) return -1;
  return match.captured(1).toLongLong();
}

// Where the user's pointer is over `widget` (its centre by default), in its window.
QPoint WindowPoint(QWidget* widget, QPoint pos = {}) {
  if (pos.isNull()) pos = widget->rect().center();
  return widget->window()->windowHandle()->mapFromGlobal(widget->mapToGlobal(pos));
}

// A left click as the platform delivers it: to the window, which hands it to the widget.
void ClickAsUser(QWidget* widget, QPoint pos = {}) {
  QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {}, WindowPoint(widget, pos));
}

}  // namespace

class RunStopperTest : public QObject {
  Q_OBJECT

 private:
  QStringList boxes_;

  // A shown window with its table filled and reset, the clock fixed.
  void Prepare(TMf& mf, void (*fill)(TMf&)) {
    mf.SetClock([] { return 4711u; });
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    fill(mf);
    emit Grid(mf)->Click();
    QVERIFY(boxes_.isEmpty());
  }

 private slots:
  void init() {
    boxes_.clear();
    SetErrorBoxShower([this](const QString&, const QString& text) { boxes_ << text; });
  }
  void cleanup() { SetErrorBoxShower({}); }

  // Asking whether to stop only answers: what the user did waits for the run's poll, which
  // lets the events through once the turn's time has passed.
  void AskingOnlyAnswersPollingLetsEventsThrough() {
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    RunStopper stopper(&window);
    bool delivered = false;
    QTimer::singleShot(0, [&] {
      delivered = true;
      QTest::keyClick(&window, Qt::Key_Escape);
    });
    QTest::qSleep(RunStopper::kTurnMilliseconds + 10);  // at least a turn's time
    for (int i = 0; i < 64; ++i) QVERIFY(!stopper.StopRequested());
    QVERIFY(!delivered);
    for (int i = 0; i < 16 && !delivered; ++i) stopper.Poll();
    QVERIFY(delivered);
    QVERIFY(stopper.StopRequested());
    QVERIFY(!stopper.CloseRequested());
  }

  // Two billion trials would take hours: Escape ends the run after the current year and the
  // window shows the trials completed, as though they had been all the trials asked for.
  void EscapeStopsARunOfSeveralTrials() {
    TMf mf;
    Prepare(mf, FillDwindlingTable);
    const std::vector<std::string> start_row = PopulationRow(mf);
    Box(mf, "NofTrialsBox")->setText("2000000000");
    Box(mf, "Runsbox")->setText("50");
    DuringTheRun escape(&mf, [&] { QTest::keyClick(&mf, Qt::Key_Escape); });
    QTest::mouseClick(Button(mf, "StartBtn"), Qt::LeftButton);
    QVERIFY(escape.Acted());
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(Button(mf, "StartBtn")->text(), QString("Run"));
    QVERIFY(!Child<QProgressBar>(mf, "ProgressBar1")->isVisible());
    const std::int64_t trials = TrialsRun(mf, "50");
    QVERIFY2(trials >= 0 && trials < 2000000000, qPrintable(Label(mf, "TrialsRunLbl")->text()));
    QCOMPARE(mf.State().Trials, trials);
    if (trials > 0)
      QCOMPARE(Child<QProgressBar>(mf, "ProgressBar1")->value(), static_cast<int>(trials));
    // The start population is back; the trials asked for are still in their box.
    QCOMPARE(PopulationRow(mf)[0], std::string(" 1"));
    QCOMPARE(PopulationRow(mf), start_row);
    QCOMPARE(Box(mf, "NofTrialsBox")->text(), QString("2000000000"));
    // Every trial completed died out: each counts one extinction.
    if (trials > 0) QCOMPARE(Box(mf, "ExtinctionsBox")->text(), QString::number(trials));

    // The window works as usual: keys reach the boxes and Run runs to the end.
    Box(mf, "NofTrialsBox")->selectAll();
    QTest::keyClicks(Box(mf, "NofTrialsBox"), "3");
    QCOMPARE(Box(mf, "NofTrialsBox")->text(), QString("3"));
    QTest::mouseClick(Button(mf, "StartBtn"), Qt::LeftButton);
    QCOMPARE(Label(mf, "TrialsRunLbl")->text(), QString("3 trials of up to 50 years run."));
    QCOMPARE(Box(mf, "ExtinctionsBox")->text(), QString("3"));
    QVERIFY(boxes_.isEmpty());
  }

  // One trial of a billion years ends at the year of the stop, as though no more years had
  // been asked for; Run then steps on from there.
  void EscapeEndsOneTrialAtTheCurrentYear() {
    TMf mf;
    Prepare(mf, FillEndlessTable);
    Box(mf, "Runsbox")->setText("1000000000");
    DuringTheRun escape(&mf, [&] { QTest::keyClick(mf.focusWidget(), Qt::Key_Escape); });
    QTest::mouseClick(Button(mf, "StartBtn"), Qt::LeftButton);
    QVERIFY(escape.Acted());
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(Button(mf, "StartBtn")->text(), QString("Run"));
    const std::int32_t years = mf.State().Year - 1;
    QVERIFY(years >= 1 && years < 1000000000);
    QCOMPARE(mf.State().Years, years);
    QCOMPARE(Label(mf, "TrialsRunLbl")->text(), QString("1 trials of %1 years run.").arg(years));
    QCOMPARE(mf.Cell(0, 4), " " + std::to_string(years + 1));
    QCOMPARE(Box(mf, "NewPopBox")->text(), QString("16"));
    QCOMPARE(Box(mf, "MeanAnnGrowthBox")->text(), QString("0%"));
    QCOMPARE(Box(mf, "OverallGrowthBox")->text(), QString("0%"));
    Box(mf, "Runsbox")->setText("2");
    QTest::mouseClick(Button(mf, "StartBtn"), Qt::LeftButton);
    QCOMPARE(Label(mf, "TrialsRunLbl")->text(),
             QString("1 trials of %1 years run.").arg(years + 2));
  }

  // During the run no other key or click is taken: no dialog opens, no box changes, the table
  // neither resets nor edits, no button acts, and no second run starts.
  void NothingElseIsTakenDuringARun() {
    TMf mf;
    TAboutForm notes;
    mf.SetNotesWindow(&notes);
    Prepare(mf, FillEndlessTable);
    int dialogs = 0;
    mf.SetFileDialogRunner([&](FileDialog, const QString&) -> std::optional<QString> {
      ++dialogs;
      return std::nullopt;
    });
    Box(mf, "Runsbox")->setText("1000000000");
    int runs = 0;
    connect(Button(mf, "StartBtn"), &QPushButton::clicked, [&] { ++runs; });
    const std::string title = mf.windowTitle().toStdString();
    DuringTheRun user(&mf, [&] {
      for (QWidget* button : {static_cast<QWidget*>(Button(mf, "LoadBtn")),
                              static_cast<QWidget*>(Button(mf, "SaveBtn")),
                              static_cast<QWidget*>(Button(mf, "InfoBtn")),
                              static_cast<QWidget*>(Button(mf, "CloseBtn")),
                              static_cast<QWidget*>(Button(mf, "StartBtn"))})
        ClickAsUser(button);
      ClickAsUser(Grid(mf), QPoint(60, 90));
      ClickAsUser(Box(mf, "Runsbox"));
      QTest::mousePress(mf.windowHandle(), Qt::LeftButton, {}, WindowPoint(Button(mf, "BitBtn1")));
      for (Qt::Key key : {Qt::Key_7, Qt::Key_Space, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Down})
        QTest::keyClick(mf.windowHandle(), key);
      QTest::keyClick(mf.windowHandle(), Qt::Key_F5);
      QTest::keyClick(mf.windowHandle(), Qt::Key_O, Qt::ControlModifier);
      QTest::keyClick(mf.windowHandle(), Qt::Key_Escape);
    });
    QTest::mouseClick(Button(mf, "StartBtn"), Qt::LeftButton);
    QVERIFY(user.Acted());
    QCOMPARE(runs, 1);
    QCOMPARE(dialogs, 0);
    QVERIFY(!notes.isVisible());
    QVERIFY(!Label(mf, "ByLbl1")->isVisible());
    QCOMPARE(Box(mf, "Runsbox")->text(), QString("1000000000"));
    QVERIFY(Button(mf, "StartBtn")->hasFocus());
    QCOMPARE(mf.windowTitle().toStdString(), title);
    QVERIFY(mf.State().Year > 2);  // no reset from the table
    QVERIFY(!Grid(mf)->EditorOpen());
    QVERIFY(boxes_.isEmpty());
    // The program goes on: the Exit click made during the run was not taken.
    QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
    QCOMPARE(QCoreApplication::exec(), 7);
  }

  void CloseRequestStopsTheRunThenEndsTheProgram_data() {
    QTest::addColumn<bool>("from_window_manager");
    QTest::newRow("the window manager's close") << true;
    QTest::newRow("close() from the program") << false;
  }
  // A request to close the main window stops the run after the current year; the window shows
  // the results, the caption returns to "Run", and then the program ends.
  void CloseRequestStopsTheRunThenEndsTheProgram() {
    QFETCH(bool, from_window_manager);
    TMf mf;
    Prepare(mf, FillEndlessTable);
    Box(mf, "Runsbox")->setText("1000000000");
    bool still_shown = false;
    DuringTheRun close(&mf, [&] {
      if (from_window_manager) {
        // As the platform delivers it: to the window, which asks the widget.
        QCloseEvent event;
        QCoreApplication::sendEvent(mf.windowHandle(), &event);
      } else {
        mf.close();
      }
      still_shown = mf.isVisible();
    });
    QTest::mouseClick(Button(mf, "StartBtn"), Qt::LeftButton);
    QVERIFY(close.Acted());
    QVERIFY(still_shown);
    QCOMPARE(Button(mf, "StartBtn")->text(), QString("Run"));
    QVERIFY(Label(mf, "TrialsRunLbl")->text().startsWith("1 trials of "));
    QVERIFY(boxes_.isEmpty());
    // The end of the program is queued behind the run.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 0);
  }
};

}  // namespace lumaq

LUMAQ_QTEST_MAIN(lumaq::RunStopperTest)
#include "run_stopper_test.moc"
