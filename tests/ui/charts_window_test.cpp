// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The charts window as a user reaches it from the main window: F6, its numbers against the
// summary lumaq-batch gives for the same table and seed, its updates, the step sequences, and
// the report and data it saves.
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWindow>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "follows_minimize.h"
#include "model/window_surface.h"
#include "qt_test_main.h"
#include "ui/charts_window.h"
#include "ui/error_box.h"
#include "ui/main_window.h"
#include "ui/val_grid.h"

namespace lumaq {

namespace {

// Declines by about 11 % a year from 24 females: between a fifth and a third of 50 trials die
// out within 20 years, so every number of the window is defined. 64 lines: natural and added
// mortality, births of females and females, classes 0 to 15.
constexpr char kTable[] =
    "40\r\n20\r\n15\r\n12\r\n12\r\n12\r\n12\r\n13\r\n15\r\n18\r\n22\r\n26\r\n35\r\n45\r\n55\r\n0\r"
    "\n"
    "3\r\n3\r\n3\r\n3\r\n3\r\n3\r\n3\r\n3\r\n3\r\n3\r\n3\r\n3\r\n3\r\n3\r\n3\r\n0\r\n"
    "0\r\n0\r\n0\r\n18\r\n25\r\n28\r\n28\r\n28\r\n28\r\n28\r\n25\r\n22\r\n18\r\n12\r\n8\r\n0\r\n"
    "4\r\n3\r\n3\r\n2\r\n2\r\n2\r\n1\r\n1\r\n1\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// The built lumaq-batch's standard output for `arguments`; fails the test when it fails.
QByteArray RunBatch(const QStringList& arguments) {
  QProcess batch;
  batch.start(LUMAQ_BATCH_PATH, arguments);
  if (!batch.waitForFinished(120000) || batch.exitStatus() != QProcess::NormalExit ||
      batch.exitCode() != 0) {
    qWarning() << "lumaq-batch" << arguments << "failed:" << batch.readAllStandardError();
    return {};
  }
  return batch.readAllStandardOutput();
}

QTableWidgetItem* Number(ChartsWindow& charts, ChartsWindow::Row row) {
  return charts.findChild<QTableWidget*>("ChartsNumbers")->item(row, 0);
}

double Value(ChartsWindow& charts, ChartsWindow::Row row, int role = ChartsWindow::kValueRole) {
  return Number(charts, row)->data(role).toDouble();
}

}  // namespace

class ChartsWindowTest : public QObject {
  Q_OBJECT

 private:
  QStringList boxes_;
  QTemporaryDir dir_;
  QString table_path_;

  // The main window with kTable loaded, as the program's FILE argument loads it.
  void Load(TMf& mf) {
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    mf.LoadFile(table_path_);
    QVERIFY(boxes_.isEmpty());
  }

  static void Press(TMf& mf, const char* trials, const char* years, std::uint32_t seed) {
    mf.SetClock([seed] { return seed; });
    mf.SetText(Control::NofTrialsBox, trials);
    mf.SetText(Control::Runsbox, years);
    mf.findChild<QPushButton*>("StartBtn")->click();
  }

  // The window's numbers equal lumaq-batch's summary of the same table, years, trials and seed.
  void CompareWithBatch(ChartsWindow& charts, std::uint32_t seed) {
    const QByteArray out = RunBatch({"--seed", QString::number(seed), "--trials", "50", "--years",
                                     "20", "--analyze", "--summary", "-", table_path_});
    QVERIFY(!out.isEmpty());
    const nlohmann::json summary = nlohmann::json::parse(out.toStdString());
    const nlohmann::json& press = summary["results"][0];
    QCOMPARE(press["seed"].get<std::uint32_t>(), seed);
    QCOMPARE(Value(charts, ChartsWindow::kSeed), double(seed));
    QCOMPARE(Number(charts, ChartsWindow::kSeed)->text(), QString::number(seed));
    QCOMPARE(Value(charts, ChartsWindow::kTrials), 50.0);
    QCOMPARE(Value(charts, ChartsWindow::kYears), 20.0);
    QCOMPARE(Value(charts, ChartsWindow::kExtinctions), press["extinctions"].get<double>());
    // The table is chosen so that some trials, not all, die out.
    QVERIFY(press["extinctions"].get<int>() > 0);
    QVERIFY(press["extinctions"].get<int>() < 50);
    const nlohmann::json& p = press["extinction_probability"];
    QCOMPARE(Value(charts, ChartsWindow::kExtinctionProbability), p["estimate"].get<double>());
    QCOMPARE(Value(charts, ChartsWindow::kExtinctionProbability, ChartsWindow::kLowRole),
             p["ci95_low"].get<double>());
    QCOMPARE(Value(charts, ChartsWindow::kExtinctionProbability, ChartsWindow::kHighRole),
             p["ci95_high"].get<double>());
    const nlohmann::json& y = press["years_to_extinction"];
    QCOMPARE(Value(charts, ChartsWindow::kYearsToExtinction), y["mean"].get<double>());
    QCOMPARE(Value(charts, ChartsWindow::kYearsToExtinction, ChartsWindow::kMedianRole),
             y["median"].get<double>());
    QCOMPARE(Value(charts, ChartsWindow::kYearsToExtinction, ChartsWindow::kLowRole),
             y["min"].get<double>());
    QCOMPARE(Value(charts, ChartsWindow::kYearsToExtinction, ChartsWindow::kHighRole),
             y["max"].get<double>());
    const nlohmann::json& f = press["final_total"];
    QCOMPARE(Value(charts, ChartsWindow::kFinalTotal), f["median"].get<double>());
    QCOMPARE(Value(charts, ChartsWindow::kFinalTotal, ChartsWindow::kLowRole),
             f["p5"].get<double>());
    QCOMPARE(Value(charts, ChartsWindow::kFinalTotal, ChartsWindow::kHighRole),
             f["p95"].get<double>());
    const nlohmann::json& a = summary["analysis"];
    QCOMPARE(Value(charts, ChartsWindow::kLambda), a["lambda"].get<double>());
    QVERIFY(a["lambda"].get<double>() < 1);  // declining: no added mortality stops growth
    QVERIFY(a["stopping_added_mortality"].is_null());
    QCOMPARE(Number(charts, ChartsWindow::kStoppingAddedMortality)->text(),
             QString("none: the table does not grow"));
    // The texts show the same numbers, rounded.
    QCOMPARE(Number(charts, ChartsWindow::kExtinctionProbability)->text(),
             QString("%1 (%2 to %3)")
                 .arg(p["estimate"].get<double>(), 0, 'f', 4)
                 .arg(p["ci95_low"].get<double>(), 0, 'f', 4)
                 .arg(p["ci95_high"].get<double>(), 0, 'f', 4));
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    table_path_ = dir_.filePath("herd.lmq");
    QFile file(table_path_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kTable);
  }
  void init() {
    boxes_.clear();
    SetErrorBoxShower([this](const QString&, const QString& text) { boxes_ << text; });
  }
  void cleanup() { SetErrorBoxShower({}); }

  // F6 from the table shows the charts window without any event of the table: the value typed
  // into a cell stays out of the model and the table keeps the focus within the main window,
  // also with its editor open.
  void F6OpensTheWindowWithNoTableEvent_data() {
    QTest::addColumn<bool>("editing");
    QTest::newRow("table") << false;
    QTest::newRow("cell editor open") << true;
  }
  void F6OpensTheWindowWithNoTableEvent() {
    QFETCH(bool, editing);
    TMf mf;
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    auto* grid = mf.findChild<ValGrid*>("ValGrid");
    grid->setFocus(Qt::OtherFocusReason);
    QSignalSpy clicks(grid, &ValGrid::Click);
    QSignalSpy exits(grid, &ValGrid::Exit);
    mf.SetCell(1, kPopulationRow, "7");
    if (editing) {
      // The editor opens on the current cell, (1, 1), with the typed text.
      QTest::keyClick(grid, Qt::Key_3);
      QVERIFY(QApplication::focusWidget() != grid);
    }
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(!mf.Charts());
    QTest::keyClick(focus, Qt::Key_F6);
    ChartsWindow* charts = mf.Charts();
    QVERIFY(charts);
    QVERIFY(charts->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), charts);
    QCOMPARE(charts->windowTitle(), QString("Selkarn population charts"));
    QCOMPARE(charts->windowHandle()->transientParent(), mf.windowHandle());
    QCOMPARE(mf.focusWidget(), focus);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(exits.count(), 0);
    QCOMPARE(mf.State().StartPop[0], 8 - 8);  // no reset read the 7: the start table is zeros
    QCOMPARE(mf.Cell(0, kPopulationRow), std::string(" 1"));
    QVERIFY(boxes_.isEmpty());
    // Back in the main window, the edit goes on where it was.
    mf.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &mf);
    QCOMPARE(QApplication::focusWidget(), focus);
    QCOMPARE(exits.count(), 0);
  }

  void RunTipNamesBothKeys() {
    TMf mf;
    QCOMPARE(mf.findChild<QPushButton*>("StartBtn")->toolTip(),
             QString("F5 runs; F6 shows the charts of the last run"));
  }

  void NoRunYet() {
    TMf mf;
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    mf.ShowCharts();
    ChartsWindow& charts = *mf.Charts();
    QVERIFY(charts.findChild<QLabel*>("ChartsStatus")->text().startsWith("No run yet."));
    QVERIFY(!charts.findChild<QPushButton*>("SaveReportBtn")->isEnabled());
    QVERIFY(!charts.findChild<QPushButton*>("SaveDataBtn")->isEnabled());
    QVERIFY(charts.findChild<QChartView*>("TrajectoryChart")->chart()->series().isEmpty());
    QVERIFY(Number(charts, ChartsWindow::kTrials)->text().isEmpty());
  }

  // 50 trials of 20 years: the numbers are lumaq-batch's summary of the same seeded run; a
  // second press updates the open window.
  void NumbersEqualTheBatchSummary() {
    TMf mf;
    Load(mf);
    Press(mf, "50", "20", 424242);
    QVERIFY(boxes_.isEmpty());
    QTest::keyClick(&mf, Qt::Key_F6);
    ChartsWindow& charts = *mf.Charts();
    QVERIFY(charts.isVisible());
    CompareWithBatch(charts, 424242);
    QCOMPARE(charts.findChild<QLabel*>("ChartsStatus")->text(), QString("The last press of Run."));
    QChart* trajectories = charts.findChild<QChartView*>("TrajectoryChart")->chart();
    QVERIFY(!trajectories->series().isEmpty());
    QVERIFY(trajectories->title().contains("herd.lmq"));
    QVERIFY(trajectories->title().contains("seed 424242"));
    QVERIFY(!charts.findChild<QChartView*>("RiskChart")->chart()->series().isEmpty());

    // The view is told of the new numbers, so it draws them.
    QSignalSpy changed(charts.findChild<QTableWidget*>("ChartsNumbers")->model(),
                       &QAbstractItemModel::dataChanged);
    Press(mf, "50", "20", 777);
    QVERIFY(boxes_.isEmpty());
    QSet<int> rows;
    for (const QList<QVariant>& change : changed)
      for (int row = change[0].toModelIndex().row(); row <= change[1].toModelIndex().row(); ++row)
        rows << row;
    QCOMPARE(rows.size(), int(ChartsWindow::kRowCount));
    CompareWithBatch(charts, 777);
    QVERIFY(trajectories->title().contains("seed 777"));
  }

  // One trial at a time: each press adds its years to the sequence until a click on the table
  // resets the year counter.
  void SteppingAddsYearsUntilTheTableIsClicked() {
    TMf mf;
    Load(mf);
    mf.ShowCharts();
    ChartsWindow& charts = *mf.Charts();
    Press(mf, "1", "3", 11);
    QCOMPARE(Value(charts, ChartsWindow::kYears), 3.0);
    Press(mf, "1", "4", 12);
    Press(mf, "1", "2", 13);
    QCOMPARE(mf.Cell(0, kPopulationRow), std::string(" 10"));
    QCOMPARE(Value(charts, ChartsWindow::kYears), 9.0);
    QCOMPARE(Value(charts, ChartsWindow::kTrials), 1.0);
    QCOMPARE(Number(charts, ChartsWindow::kSeed)->text(), QString("11, 12, 13"));
    QVERIFY(charts.findChild<QLabel*>("ChartsStatus")->text().contains("3 presses"));
    emit mf.findChild<ValGrid*>("ValGrid")->Click();
    QCOMPARE(mf.Cell(0, kPopulationRow), std::string(" 1"));
    Press(mf, "1", "2", 14);
    QCOMPARE(Value(charts, ChartsWindow::kYears), 2.0);
    QCOMPARE(Number(charts, ChartsWindow::kSeed)->text(), QString("14"));
  }

  // The window draws while visible only; a press made while it was closed shows on opening.
  void ClosedWindowCatchesUpWhenShown() {
    TMf mf;
    Load(mf);
    mf.ShowCharts();
    ChartsWindow& charts = *mf.Charts();
    QVERIFY(QTest::qWaitForWindowActive(&charts));
    QTRY_COMPARE(QApplication::activeWindow(), &charts);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!charts.isVisible());
    charts.move(charts.pos() + QPoint(13, 7));
    charts.resize(charts.size() - QSize(40, 30));
    const QPoint where = charts.pos();
    const QSize size = charts.size();
    Press(mf, "5", "6", 99);
    QVERIFY(Number(charts, ChartsWindow::kTrials)->text().isEmpty());
    mf.ShowCharts();
    QCOMPARE(Value(charts, ChartsWindow::kTrials), 5.0);
    QCOMPARE(Value(charts, ChartsWindow::kYears), 6.0);
    QCOMPARE(charts.pos(), where);
    QCOMPARE(charts.size(), size);
  }

  // Save report... and Save data... write the page and the CSV through the dialogs; the CSV is
  // lumaq-batch's --trajectories of the same run. A failure shows the error box and leaves the
  // former file.
  void SavesTheReportAndTheData() {
    TMf mf;
    Load(mf);
    Press(mf, "50", "20", 31337);
    mf.ShowCharts();
    ChartsWindow& charts = *mf.Charts();
    QStringList asked;
    QString answer;
    charts.SetSaveDialogRunner([&](const QString& title, const QString& filter,
                                   const QString& name) -> std::optional<QString> {
      asked << title + "|" + filter + "|" + name;
      if (answer.isEmpty()) return std::nullopt;
      return answer;
    });
    auto* save_report = charts.findChild<QPushButton*>("SaveReportBtn");
    auto* save_data = charts.findChild<QPushButton*>("SaveDataBtn");
    QVERIFY(save_report->isEnabled() && save_data->isEnabled());

    // Cancelled: nothing written.
    save_report->click();
    QCOMPARE(asked, QStringList{"Save report|Web pages (*.html *.htm)|herd-report.html"});
    QVERIFY(boxes_.isEmpty());

    answer = dir_.filePath("run.html");
    save_report->click();
    const QByteArray page = ReadAll(answer);
    QVERIFY(page.startsWith("<!DOCTYPE html>"));
    QVERIFY(page.contains("Lumaq study: herd.lmq"));
    QVERIFY(page.contains("Simulated by lumaq "));
    QVERIFY(page.contains("<figure id=\"trajectories\">"));
    QVERIFY(page.contains("<figure id=\"risk\">"));
    QVERIFY(page.contains("<dd id=\"seeds\">31337</dd>"));
    // No command made it: the page says how it was made instead.
    QVERIFY(page.contains("<h2>How this run was made</h2>"));
    QVERIFY(!page.contains("id=\"command\""));
    // The dialog offers the name it was last given.
    save_report->click();
    QCOMPARE(asked.size(), 3);
    QCOMPARE(asked.last(), "Save report|Web pages (*.html *.htm)|" + answer);

    answer = dir_.filePath("run.csv");
    save_data->click();
    const QByteArray csv = ReadAll(answer);
    const QString batch_csv = dir_.filePath("batch.csv");
    QVERIFY(!RunBatch({"--seed", "31337", "--trials", "50", "--years", "20", "--trajectories",
                       batch_csv, table_path_})
                 .isEmpty());
    QCOMPARE(csv, ReadAll(batch_csv));
    QVERIFY(csv.count('\n') > 50);
    QVERIFY(boxes_.isEmpty());

    // A folder that does not exist: the error box, and the former page stays as it was.
    answer = dir_.filePath("missing/run.html");
    save_report->click();
    QCOMPARE(boxes_.size(), 1);
    QVERIFY2(!boxes_[0].isEmpty(), "the box names the failure");
    answer = dir_.path();  // a folder, not a file
    save_data->click();
    QCOMPARE(boxes_.size(), 2);
    QCOMPARE(ReadAll(dir_.filePath("run.csv")), csv);
  }

  // The charts go with the main window when it is minimized and come back with it; closed
  // before, they stay closed.
  void MinimizingTakesTheChartsAlong() {
    TMf mf;
    mf.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mf));
    mf.ShowCharts();
    CheckFollowsMinimize(mf, *mf.Charts());
  }

  // A table typed into the window has no file: the report says so, and the run's numbers are
  // there.
  void ReportOfATypedTable() {
    TMf mf;
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    mf.SetCell(1, 1, "10");                           // natural mortality of class 0
    mf.SetCell(1, 4, "30");                           // 30 females of class 0
    emit mf.findChild<ValGrid*>("ValGrid")->Click();  // the reset reads them
    Press(mf, "4", "3", 2024);
    mf.ShowCharts();
    ChartsWindow& charts = *mf.Charts();
    const QString path = dir_.filePath("typed.html");
    QString offered;
    charts.SetSaveDialogRunner(
        [&](const QString&, const QString&, const QString& name) -> std::optional<QString> {
          offered = name;
          return path;
        });
    charts.findChild<QPushButton*>("SaveReportBtn")->click();
    QCOMPARE(offered, QString("lumaq-report.html"));
    QVERIFY(boxes_.isEmpty());
    const QByteArray page = ReadAll(path);
    QVERIFY(page.contains("<h1>Lumaq study: unsaved table</h1>"));
    QVERIFY(page.contains("none (the table was typed in the window)"));
    QVERIFY(page.contains("4 trials of 3 years, seed 2024."));
  }

  // The charts window comes and goes without any text of the main window changing.
  void MainWindowTextsUnchangedByTheChartsWindow() {
    TMf with;
    TMf without;
    for (TMf* mf : {&with, &without}) {
      Load(*mf);
      if (mf == &with) mf->ShowCharts();
      Press(*mf, "10", "5", 5150);
      Press(*mf, "1", "3", 5151);
    }
    for (const ControlFacts& facts : kControls)
      QCOMPARE(QString::fromStdString(with.Text(facts.control)),
               QString::fromStdString(without.Text(facts.control)));
    for (int row = 0; row < kGridRows; ++row)
      for (int column = 0; column < kGridColumns; ++column)
        QCOMPARE(with.Cell(column, row), without.Cell(column, row));
    QCOMPARE(with.windowTitle(), without.windowTitle());
  }
};

}  // namespace lumaq

LUMAQ_QTEST_MAIN(lumaq::ChartsWindowTest)
#include "charts_window_test.moc"
