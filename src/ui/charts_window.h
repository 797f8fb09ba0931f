// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The charts window: the last press of Run as lumaq-batch draws it (the trajectories, the
// cumulative risk of extinction) and its numbers, with the report and the trajectory data to
// save. F6 in the main window shows it beside that window; it belongs to the main window and
// closes with Escape or Ctrl+W. F5 in it runs as the main window's Run, F6 brings the main
// window back. A right click on a chart saves it as SVG, PNG or PDF.
//
// It reads the main window's LastRunRecorder and draws only while visible, once for each press
// that ended: nothing is drawn during a run.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <limits>

#include "ui/file_dialogs.h"

class QChartView;
class QLabel;
class QPushButton;
class QSplitter;
class QTableWidget;

namespace lumaq {

class LastRunRecorder;

class ChartsWindow : public QWidget {
  Q_OBJECT

 public:
  // The rows of the numbers table, in order.
  enum Row {
    kTrials,
    kYears,
    kSeed,
    kExtinctions,
    kPassedCap,
    kExtinctionProbability,
    kYearsToExtinction,
    kFinalTotal,
    kLambda,
    kStoppingAddedMortality,
    kRowCount
  };
  // Where a number's exact values are kept on its cell of the numbers table, for scripts and
  // tests: the value (or estimate), then the low and high ends of its interval or range.
  static constexpr int kValueRole = Qt::UserRole;
  static constexpr int kLowRole = Qt::UserRole + 1;
  static constexpr int kHighRole = Qt::UserRole + 2;
  static constexpr int kMedianRole = Qt::UserRole + 3;

  // `recorder` must outlive the window.
  explicit ChartsWindow(const LastRunRecorder& recorder, QWidget* parent = nullptr);

  // Shows the last press when one ended since the window last drew; does nothing while hidden
  // (showing it draws).
  void Refresh();

  // The main window it belongs to: it opens beside it, F6 brings it back and F5 calls `run`,
  // which presses the main window's Run.
  void SetMainWindow(QWidget* main, std::function<void()> run);

  // Replaces the save dialogs, for tests; an empty runner restores the platform's.
  void SetSaveDialogRunner(SaveDialogRunner runner);

  // "Save report..." and "Save data...": ask for a file and write it as the parameter files are
  // saved; a failure shows in the error box.
  void SaveReport();
  void SaveData();
  // "Save chart as...": asks for a file and writes the chart as its extension says.
  void SaveChart(QChartView* view);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowNoRun();
  void ShowLastRun();
  std::optional<QString> AskForFile(const QString& title, const QString& filter, QString& fileName);

  void AddChartActions(QChartView* view);
  // Lays the numbers beside the charts or under them, and each legend under its chart or beside
  // it, as the width allows.
  void FitLegends();

  const LastRunRecorder& recorder_;
  QWidget* main_ = nullptr;
  std::function<void()> run_;
  QLabel* status_;
  QSplitter* splitter_;
  QChartView* trajectories_;
  QChartView* risk_;
  QTableWidget* numbers_;
  QPushButton* save_report_;
  QPushButton* save_data_;
  SaveDialogRunner dialog_runner_;
  QString report_name_;
  QString data_name_;
  QString chart_name_;
  std::uint64_t drawn_ = std::numeric_limits<std::uint64_t>::max();  // PressesEnded() drawn
  bool shown_before_ = false;
  bool splitter_sized_ = false;  // the splitter was given its first sizes while shown
};

}  // namespace lumaq
