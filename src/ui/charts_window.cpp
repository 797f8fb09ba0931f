// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/charts_window.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QXYSeries>

#include <string>

#include "charts/chart_render.h"
#include "charts/html_text.h"
#include "charts/press_figures.h"
#include "charts/safe_write.h"
#include "charts/study_pictures.h"
#include "lumaq_version.h"
#include "model/memory_surface.h"
#include "model/reset.h"
#include "params/param_commands.h"
#include "study/last_run.h"
#include "study/repeat_command.h"
#include "ui/error_box.h"
#include "ui/picture.h"
#include "ui/text_bytes.h"
#include "ui/window_placement.h"

namespace lumaq {

namespace {

constexpr QSize kWindowSize{1280, 820};
// Narrow enough to stand beside the main window centred on a 1600 x 1000 screen, high enough
// for both charts at 250 px or more.
constexpr QSize kMinimumSize{440, 620};
// Below this width the numbers go under the charts rather than beside them.
constexpr int kNumbersBesideWidth = 900;
constexpr int kNumbersWidth = 460;  // the numbers' column, their names and values

constexpr const char* kRowNames[ChartsWindow::kRowCount] = {
    press_figures::kTrials,
    "Years",
    "Seed",
    press_figures::kExtinctions,
    press_figures::kPassedCap,
    press_figures::kExtinctionProbability,
    "Years to extinction (mean, median, range)",
    "Final total of females (median, 5 % to 95 %)",
    "λ, yearly growth factor of the table",
    press_figures::kStoppingAddedMortality,
};

QString Text(const std::string& text) { return FromBytes(text); }

// Hovering over a line or band edge shows its year and value. The value is read back from
// the axis: a log scale draws log10 of the total, and 0 on a band of its own.
void ShowValuesOnHover(QChart& chart, const QString& unit) {
  const QList<QAbstractAxis*> vertical = chart.axes(Qt::Vertical);
  const bool log = !vertical.isEmpty() && vertical.front()->titleText().contains("log scale");
  for (QAbstractSeries* series : chart.series()) {
    auto* xy = qobject_cast<QXYSeries*>(series);
    if (!xy) continue;
    QObject::connect(xy, &QXYSeries::hovered, xy, [log, unit](const QPointF& point, bool state) {
      if (!state) {
        QToolTip::hideText();
        return;
      }
      const double value = unit == " %" ? point.y() : TotalAt(point.y(), log);
      const QString shown =
          unit == " %"
              ? QString::number(value, 'f', 1)
              : QString::fromStdString(GroupedInteger(static_cast<long long>(std::llround(value))));
      QToolTip::showText(QCursor::pos(),
                         QString("Year %1: %2%3").arg(std::llround(point.x())).arg(shown, unit));
    });
  }
}

QString SeedsText(const std::vector<std::uint32_t>& seeds) {
  QStringList texts;
  for (const std::uint32_t seed : seeds) texts << QString::number(seed);
  return texts.join(", ");
}

}  // namespace

ChartsWindow::ChartsWindow(const LastRunRecorder& recorder, QWidget* parent)
    // A dialog to the window system, so that X11 window managers get WM_TRANSIENT_FOR and keep
    // it with the main window, out of the task bar; it can still be maximized for the charts.
    : QWidget(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      recorder_(recorder) {
  setObjectName("ChartsWindow");
  setWindowTitle("Selkarn population charts");
  setWindowIcon(LumaqIcon());

  status_ = new QLabel(this);
  status_->setObjectName("ChartsStatus");
  status_->setTextFormat(Qt::PlainText);
  status_->setWordWrap(true);

  trajectories_ = new QChartView(new QChart, this);
  trajectories_->setObjectName("TrajectoryChart");
  risk_ = new QChartView(new QChart, this);
  risk_->setObjectName("RiskChart");
  for (QChartView* view : {trajectories_, risk_}) {
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 250);
    // Pictures, not controls: Tab goes from the numbers to the buttons.
    view->setFocusPolicy(Qt::NoFocus);
    AddChartActions(view);
  }

  numbers_ = new QTableWidget(kRowCount, 1, this);
  numbers_->setObjectName("ChartsNumbers");
  numbers_->setHorizontalHeaderLabels({"Last run"});
  numbers_->horizontalHeader()->setStretchLastSection(true);
  numbers_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  numbers_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  numbers_->setTabKeyNavigation(false);  // Tab goes on to the buttons
  numbers_->setWordWrap(true);
  numbers_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  for (int row = 0; row < kRowCount; ++row) {
    numbers_->setVerticalHeaderItem(row, new QTableWidgetItem(QString::fromUtf8(kRowNames[row])));
    numbers_->setItem(row, 0, new QTableWidgetItem);
  }
  numbers_->setMinimumWidth(300);

  save_report_ = new QPushButton("Save report...", this);
  save_report_->setObjectName("SaveReportBtn");
  save_report_->setToolTip("Writes the charts and the numbers as one web page");
  save_data_ = new QPushButton("Save data...", this);
  save_data_->setObjectName("SaveDataBtn");
  save_data_->setToolTip("Writes every year of every trial as a CSV file");
  connect(save_report_, &QPushButton::clicked, this, [this] { SaveReport(); });
  connect(save_data_, &QPushButton::clicked, this, [this] { SaveData(); });

  // The charts one above the other, at the width their legends need; the numbers beside them.
  // The user drags the splitters to give either more room.
  auto* charts = new QSplitter(Qt::Vertical, this);
  charts->setObjectName("ChartsColumn");
  charts->addWidget(trajectories_);
  charts->addWidget(risk_);
  charts->setChildrenCollapsible(false);
  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setObjectName("ChartsSplitter");
  splitter_->addWidget(charts);
  splitter_->addWidget(numbers_);
  splitter_->setChildrenCollapsible(false);
  splitter_->setStretchFactor(0, 3);
  splitter_->setStretchFactor(1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save_report_);
  buttons->addWidget(save_data_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(status_);
  layout->addWidget(splitter_, 1);
  layout->addLayout(buttons);

  // The keys of the main window work here too; Ctrl+W and Escape close.
  auto key = [this](const QKeySequence& keys, const char* name, auto act) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setObjectName(name);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, act);
  };
  key(QKeySequence(Qt::Key_F5), "ChartsRunShortcut", [this] {
    if (run_) run_();
  });
  key(QKeySequence(Qt::Key_F6), "ChartsMainShortcut", [this] {
    if (!main_) return;
    main_->show();
    main_->raise();
    main_->activateWindow();
  });
  key(QKeySequence(Qt::CTRL | Qt::Key_W), "ChartsCloseShortcut", [this] { close(); });

  setMinimumSize(kMinimumSize);
  resize(kWindowSize);
  // The numbers take the keys when the window is activated: arrows, copy, Escape.
  numbers_->setFocus(Qt::OtherFocusReason);
  ShowNoRun();
}

void ChartsWindow::FitLegends() {
  const Qt::Orientation orientation = width() < kNumbersBesideWidth ? Qt::Vertical : Qt::Horizontal;
  if (orientation != splitter_->orientation() || !splitter_sized_) {
    // The charts take what the numbers leave: a column of them beside, a few rows under.
    splitter_->setOrientation(orientation);
    splitter_->setSizes(orientation == Qt::Horizontal
                            ? QList<int>{width() - kNumbersWidth, kNumbersWidth}
                            : QList<int>{height() * 3 / 4, height() / 4});
    splitter_sized_ = isVisible();
  }
  for (QChartView* view : {trajectories_, risk_}) {
    QLegend* legend = view->chart()->legend();
    // The legend goes beside a chart too narrow for its entries in one row, where no entry is
    // cut short.
    const QFontMetrics metrics(legend->font());
    // The entries hidden from the legend repeat a shown one's name or have none.
    QSet<QString> labels;
    for (QLegendMarker* marker : legend->markers())
      if (!marker->label().isEmpty()) labels.insert(marker->label());
    int needed = 0;
    for (const QString& label : labels) needed += metrics.horizontalAdvance(label) + 44;
    legend->setAlignment(needed + 60 > view->width() ? Qt::AlignRight : Qt::AlignBottom);
  }
}

void ChartsWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitLegends();
}

void ChartsWindow::SetMainWindow(QWidget* main, std::function<void()> run) {
  main_ = main;
  run_ = std::move(run);
}

void ChartsWindow::AddChartActions(QChartView* view) {
  auto* save = new QAction("Save chart as...", view);
  save->setObjectName(view->objectName() + "SaveAction");
  connect(save, &QAction::triggered, this, [this, view] { SaveChart(view); });
  view->addAction(save);
  view->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void ChartsWindow::SetSaveDialogRunner(SaveDialogRunner runner) {
  dialog_runner_ = std::move(runner);
}

void ChartsWindow::Refresh() {
  if (!isVisible() || drawn_ == recorder_.PressesEnded()) return;
  drawn_ = recorder_.PressesEnded();
  if (recorder_.Last())
    ShowLastRun();
  else
    ShowNoRun();
}

void ChartsWindow::showEvent(QShowEvent* event) {
  // Centred the first time; later showings keep the place and size it had when closed.
  if (!shown_before_) {
    shown_before_ = true;
    // Wide enough for both charts' legends, within a smaller screen.
    if (const QScreen* where = screen())
      resize(
          size().boundedTo(where->availableGeometry().size() * 9 / 10).expandedTo(minimumSize()));
    // Beside the main window, never over it, where there is room.
    if (main_ && main_->isVisible())
      PlaceBesideWithFrame(this, main_, minimumSize());
    else
      CenterOnScreenWithFrame(this);
  }
  QWidget::showEvent(event);
  Refresh();
}

void ChartsWindow::keyPressEvent(QKeyEvent* event) {
  // Escape closes, as it closes a dialog; the controls inside pass it up.
  // Ctrl+W too, when the control with the focus took it before the window's shortcut could.
  if ((event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) ||
      (event->key() == Qt::Key_W && event->modifiers() == Qt::ControlModifier)) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ChartsWindow::ShowNoRun() {
  status_->setText(
      "No run yet. Press Run (F5) in the main window: the charts of its last press show here.");
  trajectories_->chart()->removeAllSeries();
  trajectories_->chart()->setTitle({});
  risk_->chart()->removeAllSeries();
  risk_->chart()->setTitle({});
  // A new item in place of the old tells the view to draw it again.
  for (int row = 0; row < kRowCount; ++row) numbers_->setItem(row, 0, new QTableWidgetItem);
  save_report_->setEnabled(false);
  save_data_->setEnabled(false);
}

void ChartsWindow::ShowLastRun() {
  const LastRun& run = *recorder_.Last();
  const RunSummary summary = SummaryOf(run, kVersion);
  const PressSummary& press = summary.presses.back();
  FillStudyCharts(*trajectories_->chart(), *risk_->chart(), summary, run.record);
  ShowValuesOnHover(*trajectories_->chart(), " females");
  ShowValuesOnHover(*risk_->chart(), " %");
  FitLegends();

  QString status = run.seeds.size() > 1
                       ? QString(
                             "The last sequence of one trial: %1 presses of Run stepped on "
                             "from the year counter's reset.")
                             .arg(run.seeds.size())
                       : QString("The last press of Run.");
  if (!run.record.trajectories_complete)
    status += QString(
                  " The trajectory chart shows the first %1 trials; the rest were too "
                  "many years to keep.")
                  .arg(run.record.trajectories.size());
  status_->setText(status);

  auto set = [this](Row row, const QString& text, std::optional<double> value = std::nullopt) {
    auto* item = new QTableWidgetItem(text);
    numbers_->setItem(row, 0, item);  // replaces the last run's, which the view then draws
    if (value) item->setData(kValueRole, *value);
  };
  set(kTrials, Text(GroupedInteger(press.trials)), press.trials);
  set(kYears, Text(GroupedInteger(press.years)), press.years);
  set(kSeed, SeedsText(run.seeds), run.seeds.front());
  set(kExtinctions, Text(GroupedInteger(press.extinctions)), double(press.extinctions));
  set(kPassedCap, Text(GroupedInteger(press.passed_cap)), double(press.passed_cap));
  if (const auto& p = press.extinction_probability) {
    set(kExtinctionProbability,
        Text(press_figures::IntervalText(p->estimate, p->ci95_low, p->ci95_high)), p->estimate);
    numbers_->item(kExtinctionProbability, 0)->setData(kLowRole, p->ci95_low);
    numbers_->item(kExtinctionProbability, 0)->setData(kHighRole, p->ci95_high);
  } else {
    set(kExtinctionProbability, "–");
  }
  if (const auto& y = press.years_to_extinction) {
    set(kYearsToExtinction,
        Text(press_figures::MeanYearsText(y->mean) + ", " + press_figures::YearsText(y->median) +
             ", " + std::to_string(y->min) + " to " + std::to_string(y->max)),
        y->mean);
    numbers_->item(kYearsToExtinction, 0)->setData(kMedianRole, y->median);
    numbers_->item(kYearsToExtinction, 0)->setData(kLowRole, y->min);
    numbers_->item(kYearsToExtinction, 0)->setData(kHighRole, y->max);
  } else {
    set(kYearsToExtinction, "no trial died out");
  }
  if (const auto& f = press.final_total) {
    set(kFinalTotal,
        Text(press_figures::TotalText(f->median) + " (" + press_figures::TotalText(f->p5) + " to " +
             press_figures::TotalText(f->p95) + ")"),
        f->median);
    numbers_->item(kFinalTotal, 0)->setData(kLowRole, f->p5);
    numbers_->item(kFinalTotal, 0)->setData(kHighRole, f->p95);
  } else {
    set(kFinalTotal, "–");
  }
  if (const auto& a = summary.analysis) {
    set(kLambda, Text(press_figures::LambdaText(a->lambda)), a->lambda);
    set(kStoppingAddedMortality,
        Text(press_figures::StoppingAddedMortalityText(a->stopping_added_mortality)),
        a->stopping_added_mortality);
  } else {
    set(kLambda, "–");
    set(kStoppingAddedMortality, "–");
  }
  save_report_->setEnabled(true);
  save_data_->setEnabled(run.classes_complete);
  save_data_->setToolTip(run.classes_complete
                             ? "Writes every year of every trial as a CSV file"
                             : "The last run had too many years of trials to keep them all; "
                               "lumaq-batch --trajectories writes runs of any size");
}

std::optional<QString> ChartsWindow::AskForFile(const QString& title, const QString& filter,
                                                QString& fileName) {
  const std::optional<QString> chosen = dialog_runner_
                                            ? dialog_runner_(title, filter, fileName)
                                            : RunSaveFileDialog(this, title, filter, fileName);
  if (chosen) fileName = *chosen;
  return chosen;
}

namespace {

// The table the file gives when loaded now, as lumaq-batch loads it; none when it fails.
std::optional<TableTexts> TableOfFile(const std::string& file) {
  if (file.empty()) return std::nullopt;
  try {
    ModelState m;
    MemorySurface ui;
    InitTable(ui);
    ResetFromTable(m, ui);
    ui.ScriptDialog(FileDialog::OpenLumaqFileDialog, file);
    LoadBtnClick(m, ui);
    return TableTextsOf(ui);
  } catch (...) {
    // A file that no longer loads: the report says no command repeats the run.
    return std::nullopt;
  }
}

}  // namespace

void ChartsWindow::SaveReport() {
  RunHandler([this] {
    const std::optional<LastRun>& run = recorder_.Last();
    if (!run) return;
    if (report_name_.isEmpty()) {
      const QString base = QFileInfo(FromBytes(run->file)).completeBaseName();
      report_name_ = (base.isEmpty() ? QString("lumaq") : base) + "-report.html";
    }
    const std::optional<QString> path =
        AskForFile("Save report", "Web pages (*.html *.htm)", report_name_);
    if (!path) return;
    const RunSummary summary = SummaryOf(*run, kVersion);
    ReportData report = ReportDataOf(summary, run->table, {});
    report.program = "lumaq";
    const RepeatCommand repeat = RepeatCommandOf(*run, TableOfFile(run->file));
    report.repeat_command = repeat.arguments;
    report.repeat_note = repeat.why_not;
    // The report's charts are drawn off the window's, at the size of the files.
    QChart trajectories;
    QChart risk;
    report.bands_note = FillStudyCharts(trajectories, risk, summary, run->record);
    const PressSummary no_press;
    WriteFileSafely(
        QFile::encodeName(*path).toStdString(),
        StudyReportHtml(
            report, trajectories, risk, run->record,
            CaptionOf(summary, summary.presses.empty() ? no_press : summary.presses.back())));
  });
}

void ChartsWindow::SaveChart(QChartView* view) {
  RunHandler([this, view] {
    if (view->chart()->series().isEmpty()) return;
    if (chart_name_.isEmpty()) chart_name_ = "lumaq-chart.svg";
    const std::optional<QString> path =
        AskForFile("Save chart", "SVG pictures (*.svg);;PNG images (*.png);;PDF documents (*.pdf)",
                   chart_name_);
    if (!path) return;
    std::string name = QFile::encodeName(*path).toStdString();
    // A name with none of the three extensions is an SVG picture, and says so.
    if (!ChartFormatForPath(name)) name += ".svg";
    const QByteArray bytes = RenderChart(*view->chart(), *ChartFormatForPath(name));
    WriteFileSafely(name,
                    std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  });
}

void ChartsWindow::SaveData() {
  RunHandler([this] {
    const std::optional<LastRun>& run = recorder_.Last();
    if (!run || !run->classes_complete) return;
    if (data_name_.isEmpty()) {
      const QString base = QFileInfo(FromBytes(run->file)).completeBaseName();
      data_name_ = (base.isEmpty() ? QString("lumaq") : base) + "-trajectories.csv";
    }
    const std::optional<QString> path = AskForFile("Save data", "CSV files (*.csv)", data_name_);
    if (!path) return;
    WriteFileSafely(QFile::encodeName(*path).toStdString(), TrajectoryCsvOf(*run));
  });
}

}  // namespace lumaq
