// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The charts window as a user reaches it from the main window: F6, its numbers against the
// summary lumaq-batch gives for the same table and seed, its updates, the step sequences, and
// the report and data it saves.
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <QWindow>
#include <QXYSeries>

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
#include "ui/window_placement.h"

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

// The texts of the chart (title, legend, axes) that Qt Charts had to cut short with "...".
QStringList CutTexts(QChart* chart) {
  QStringList cut;
  std::function<void(QGraphicsItem*)> walk = [&](QGraphicsItem* item) {
    if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
      if (item->isVisible() && text->toPlainText().endsWith("...")) cut << text->toPlainText();
    for (QGraphicsItem* child : item->childItems()) walk(child);
  };
  walk(chart);
  return cut;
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
    // Made by the window, and the lumaq-batch command that repeats it is on the page.
    QVERIFY(page.contains("<h2>How this run was made</h2>"));
    QVERIFY(page.contains("id=\"command\""));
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

  // The charts go beside the main window on the side with room, narrowed to it; with no room
  // on any side, where they cover the main window least; always within the screen.
  void PlaceBesideTakesTheSideWithRoom() {
    const QRect screen(0, 0, 1600, 1000);
    const QSize wanted(1280, 820), minimum(760, 560);
    struct Case {
      const char* name;
      QRect main;
      QRect expected;
    } cases[] = {
        // Centred 560 wide: 520 on each side, too little; below and above too.
        {"centred, no room", QRect(520, 260, 560, 480), QRect(0, 0, 1280, 820)},
        // At the left: 1040 to the right, less a gap of 6.
        {"left", QRect(0, 100, 560, 480), QRect(566, 100, 1034, 820)},
        // At the right: 1040 to the left, the top held within the screen.
        {"right", QRect(1040, 500, 560, 480), QRect(0, 180, 1034, 820)},
        // Wide and at the top: 600 below.
        {"top", QRect(100, 0, 1400, 400), QRect(100, 406, 1280, 594)},
    };
    for (const Case& c : cases) {
      const QRect placed = PlaceBeside(c.main, wanted, minimum, screen);
      QVERIFY2(screen.contains(placed), c.name);
      QCOMPARE(placed, c.expected);
      if (QString(c.name) != "centred, no room") QVERIFY2(!placed.intersects(c.main), c.name);
    }
  }

  // F5 in the charts window runs as a click on Run does, F6 brings the main window back,
  // Ctrl+W and Escape close.
  void KeysOfTheMainWindowWorkInTheCharts() {
    TMf mf;
    Load(mf);
    mf.SetText(Control::NofTrialsBox, "50");
    mf.SetText(Control::Runsbox, "20");
    mf.SetClock([] { return 4321u; });
    mf.ShowCharts();
    ChartsWindow& charts = *mf.Charts();
    QVERIFY(QTest::qWaitForWindowActive(&charts));
    QVERIFY(Number(charts, ChartsWindow::kTrials)->text().isEmpty());
    QTest::keyClick(&charts, Qt::Key_F5);
    QVERIFY(boxes_.isEmpty());
    CompareWithBatch(charts, 4321);
    QTest::keyClick(&charts, Qt::Key_F6);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&mf));
    QVERIFY(charts.isVisible());
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_W, Qt::ControlModifier}, std::pair{Qt::Key_Escape, Qt::NoModifier}}) {
      mf.ShowCharts();
      QVERIFY(QTest::qWaitForWindowActive(&charts));
      QTest::keyClick(charts.focusWidget() ? charts.focusWidget() : &charts, key, modifiers);
      QVERIFY(!charts.isVisible());
    }
  }

  // On a laptop's 1229 x 691 each chart keeps 250 px or more and no title, legend entry or
  // label is cut short; the splitter between the charts and the numbers can be dragged.
  void LaptopScreenCutsNoText() {
    TMf mf;
    Load(mf);
    Press(mf, "50", "20", 424242);
    mf.ShowCharts();
    ChartsWindow& charts = *mf.Charts();
    charts.resize(1229, 691);
    QVERIFY(QTest::qWaitForWindowExposed(&charts));
    QTRY_COMPARE(charts.size(), QSize(1229, 691));
    QApplication::processEvents();
    for (const char* name : {"TrajectoryChart", "RiskChart"}) {
      auto* view = charts.findChild<QChartView*>(name);
      QVERIFY2(view->height() >= 250, name);
      QVERIFY(!view->chart()->series().isEmpty());
      const QStringList cut = CutTexts(view->chart());
      QVERIFY2(cut.isEmpty(), qPrintable(cut.join(" | ")));
      QVERIFY(view->focusPolicy() == Qt::NoFocus);
    }
    auto* splitter = charts.findChild<QSplitter*>("ChartsSplitter");
    QCOMPARE(splitter->count(), 2);
    QCOMPARE(splitter->widget(1), charts.findChild<QTableWidget*>("ChartsNumbers"));
    QVERIFY(Number(charts, ChartsWindow::kPassedCap)->text() == "0");
  }

  // Hovering a line tells its year and value; a right click saves a chart as SVG, PNG or PDF.
  void HoverAndSaveChartAs() {
    TMf mf;
    Load(mf);
    Press(mf, "50", "20", 31337);
    mf.ShowCharts();
    ChartsWindow& charts = *mf.Charts();
    QVERIFY(QTest::qWaitForWindowExposed(&charts));
    QChart* trajectories = charts.findChild<QChartView*>("TrajectoryChart")->chart();
    QXYSeries* median = nullptr;
    for (QAbstractSeries* s : trajectories->series())
      if (s->name() == "Median") median = qobject_cast<QXYSeries*>(s);
    QVERIFY(median);
    const QPointF point = median->at(0);
    emit median->hovered(point, true);
    const bool log = trajectories->axes(Qt::Vertical).front()->titleText().contains("log");
    const double total = log ? std::pow(10.0, point.y()) : point.y();
    QTRY_COMPARE(QToolTip::text(),
                 QString("Year 0: %1 females").arg(static_cast<long long>(std::llround(total))));

    QString answer;
    charts.SetSaveDialogRunner(
        [&](const QString& title, const QString& filter, const QString&) -> std::optional<QString> {
          if (title != "Save chart" || !filter.contains("*.pdf")) return std::nullopt;
          return answer;
        });
    QAction* save = charts.findChild<QAction*>("TrajectoryChartSaveAction");
    QVERIFY(save);
    QCOMPARE(save->text(), QString("Save chart as..."));
    struct Case {
      const char* name;
      QByteArray start;
    } cases[] = {{"c.svg", "<?xml"}, {"c.png", "\x89PNG"}, {"c.pdf", "%PDF-"}, {"c", "<?xml"}};
    for (const Case& c : cases) {
      answer = dir_.filePath(c.name);
      save->trigger();
      // A name without a picture's extension is saved as SVG.
      const QString written = QString(c.name) == "c" ? answer + ".svg" : answer;
      const QByteArray bytes = ReadAll(written);
      QVERIFY2(bytes.startsWith(c.start), c.name);
      if (c.start == "<?xml") QVERIFY(bytes.contains("Females by year over the trials"));
    }
    QVERIFY(boxes_.isEmpty());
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

  // The command a report of the window carries, run as a user pastes it into a shell, gives
  // the window's numbers: the table file with the cells typed since the load, the years, the
  // trials and the seed.
  void ReportCarriesTheCommandThatRepeatsTheRun() {
    QVERIFY(QDir(dir_.path()).mkpath("repeat"));
    const QString table = dir_.filePath("repeat/herd.lmq");
    auto write = [&](const QByteArray& bytes) {
      QFile file(table);
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(bytes);
    };
    write(kTable);
    TMf mf;
    mf.show();
    QVERIFY(QTest::qWaitForWindowActive(&mf));
    mf.LoadFile(table);
    Press(mf, "50", "20", 8086);
    // The file changes after the run: the command types the cells the run had.
    QList<QByteArray> lines = QByteArray(kTable).split('\n');
    lines[16 + 2] = "17\r";  // added mortality of class 2
    write(lines.join('\n'));
    mf.ShowCharts();
    ChartsWindow& charts = *mf.Charts();
    const QString path = dir_.filePath("repeat.html");
    charts.SetSaveDialogRunner([&](const QString&, const QString&,
                                   const QString&) -> std::optional<QString> { return path; });
    charts.findChild<QPushButton*>("SaveReportBtn")->click();
    QVERIFY(boxes_.isEmpty());
    const QString page = QString::fromUtf8(ReadAll(path));
    const QRegularExpressionMatch found =
        QRegularExpression("<pre id=\"command\"><code>(.*)</code></pre>").match(page);
    QVERIFY2(found.hasMatch(), qPrintable(page.mid(page.indexOf("id=\"reproduce\""), 1500)));
    QString command = found.captured(1);
    for (const auto& [entity, text] :
         {std::pair{"&quot;", "\""}, std::pair{"&#39;", "'"}, std::pair{"&lt;", "<"},
          std::pair{"&gt;", ">"}, std::pair{"&amp;", "&"}})
      command.replace(entity, text);
    QVERIFY2(command.startsWith("lumaq-batch --trials 50 --years 20 --seed 8086 --set added:2=3 "),
             qPrintable(command));
    QVERIFY2(command.contains("herd.lmq"), qPrintable(command));
    // The built program in place of the installed one.
    command.replace(0, QString("lumaq-batch").size(), LUMAQ_BATCH_PATH);
    QProcess shell;
    shell.start("/bin/sh", {"-c", command + " --summary -"});
    QVERIFY(shell.waitForFinished(60000));
    QCOMPARE(shell.exitCode(), 0);
    const nlohmann::json summary =
        nlohmann::json::parse(shell.readAllStandardOutput().toStdString());
    const nlohmann::json& press = summary["results"][0];
    QCOMPARE(press["seed"].get<double>(), 8086.0);
    QCOMPARE(Value(charts, ChartsWindow::kExtinctions), press["extinctions"].get<double>());
    QVERIFY(press["extinctions"].get<int>() > 0);
    QCOMPARE(Value(charts, ChartsWindow::kYearsToExtinction),
             press["years_to_extinction"]["mean"].get<double>());
    QCOMPARE(Value(charts, ChartsWindow::kFinalTotal),
             press["final_total"]["median"].get<double>());

    // Presses of one trial that step on from each other: no one command repeats them, and
    // the page says why.
    Press(mf, "1", "3", 11);
    Press(mf, "1", "3", 500);
    charts.findChild<QPushButton*>("SaveReportBtn")->click();
    const QString stepped = QString::fromUtf8(ReadAll(path));
    QVERIFY(!stepped.contains("id=\"command\""));
    QVERIFY2(stepped.contains("This run joins 2 presses of one trial, each seeded from the "
                              "clock (seeds 11, 500)"),
             qPrintable(stepped.right(2000)));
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
    // No command repeats it without a file; the page says what would.
    QVERIFY(!page.contains("id=\"command\""));
    QVERIFY(
        page.contains("The table was typed in the window and not saved: save the table as "
                      "it is shown here, and lumaq-batch --trials 4 --years 3 --seed 2024 "
                      "FILE repeats the run from that file."));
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
