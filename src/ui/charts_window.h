// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The charts window: the last press of Run as lumaq-batch draws it (the trajectories, the
// cumulative risk of extinction) and its numbers, with the report and the trajectory data to
// save. F6 in the main window shows it; it belongs to the main window and closes with Escape.
//
// It reads the main window's LastRunRecorder and draws only while visible, once for each press
// that ended: nothing is drawn during a run.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <limits>

#include "ui/file_dialogs.h"

class QChartView;
class QLabel;
class QPushButton;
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

  // Replaces the save dialogs, for tests; an empty runner restores the platform's.
  void SetSaveDialogRunner(SaveDialogRunner runner);

  // "Save report..." and "Save data...": ask for a file and write it as the parameter files are
  // saved; a failure shows in the error box.
  void SaveReport();
  void SaveData();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowNoRun();
  void ShowLastRun();
  std::optional<QString> AskForFile(const QString& title, const QString& filter, QString& fileName);

  const LastRunRecorder& recorder_;
  QLabel* status_;
  QChartView* trajectories_;
  QChartView* risk_;
  QTableWidget* numbers_;
  QPushButton* save_report_;
  QPushButton* save_data_;
  SaveDialogRunner dialog_runner_;
  QString report_name_;
  QString data_name_;
  std::uint64_t drawn_ = std::numeric_limits<std::uint64_t>::max();  // PressesEnded() drawn
  bool shown_before_ = false;
};

}  // namespace lumaq
