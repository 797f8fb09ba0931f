// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// From a study's records to the charts and the report: the one adapter between the summary the
// JSON writes and what the charts draw, so the two can never disagree. The charts window calls
// the same functions to fill its charts.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "charts/chart_data.h"
#include "charts/chart_format.h"
#include "charts/report_data.h"
#include "charts/safe_write.h"
#include "charts/trajectory_chart.h"
#include "study/last_run.h"
#include "study/run_recorder.h"
#include "study/run_summary.h"
#include "study/sweep_row.h"
#include "study/tolerable_report.h"
#include "study/tolerable_search.h"

class QChart;

namespace lumaq {

// The title's details of a press: the file's name, trials, years and seed.
RunCaption CaptionOf(const RunSummary& run, const PressSummary& press);

// The bands and a few single trials of a recorded press (of the trials whose totals it kept).
TrajectoryBands BandsOf(const PressRecord& record, std::size_t samples = 5);

// The cumulative risk curves of a press, with the years a long curve left out drawn flat.
RiskSeries RiskSeriesOf(const PressSummary& press);

// The report's numbers from the summary; figures are added by the caller.
ReportData ReportDataOf(const RunSummary& run, const TableTexts& table,
                        const std::vector<std::string>& command_line);

// Fills the trajectory and risk charts of the last press of `run`, `record` being that press as
// recorded, as the files and the charts window show them. Returns, when the bands hold fewer
// trials than the press ran, a sentence saying how many and why; otherwise "".
std::string FillStudyCharts(QChart& trajectories, QChart& risk, const RunSummary& run,
                            const PressRecord& record, ValueScale scale = ValueScale::kAuto);

// The report page of `report` with the two charts FillStudyCharts filled drawn inline, the
// histograms of the years to extinction and of the final totals of `record` (the press the
// charts show, `caption` its title's details), and with the analysis its sensitivities and
// elasticities by class as bar charts.
std::string StudyReportHtml(ReportData report, QChart& trajectories, QChart& risk,
                            const PressRecord& record, const RunCaption& caption);

// What lumaq-batch was asked to draw.
struct PictureRequest {
  std::optional<std::string> trajectories;  // an .svg or .png file
  std::optional<std::string> risk;          // an .svg or .png file
  std::optional<std::string> report;        // an .html file
  ValueScale scale = ValueScale::kAuto;
  ChartFileSize chart_size;               // of the chart files; the report's fit its page
  TableTexts table;                       // the table as loaded
  std::vector<std::string> command_line;  // the program and every argument
};

// Writes one drawn file: `path` as the request named it, and its bytes.
using PictureWriter = std::function<void(const std::string& path, std::string_view bytes)>;

// Draws the charts of the last press and the report the request asks for and hands each file
// to `write` as soon as it is drawn; by default each is written as the parameter files are
// saved (a failure leaves a former file as it was, EInOutError). When `last` holds presses of
// one trial that stepped on from each other, the charts draw them as one trajectory, as the
// charts window does. Needs a QApplication.
void WriteStudyPictures(const PictureRequest& request, const RunSummary& run,
                        const RunRecorder& recorder, const PictureWriter& write = WriteFileSafely,
                        const LastRun* last = nullptr);

// What lumaq-batch was asked to draw of a sweep.
struct SweepPictureRequest {
  std::optional<std::string> chart;   // an .svg or .png file
  std::optional<std::string> report;  // an .html file
  TableTexts table;                   // the table as loaded, before the swept values
  std::vector<std::string> command_line;
  ChartFileSize chart_size;  // of the chart file
};

// The report's numbers of a sweep: its rows (the CSV's, `names` the parameters' terms) and
// what the scenarios share, taken from the first scenario's summary `first`; figures are added
// by the caller.
ReportData SweepReportDataOf(const RunSummary& first, const std::vector<std::string>& names,
                             const std::vector<SweepRow>& rows, const TableTexts& table,
                             const std::vector<std::string>& command_line);

// Draws the sweep chart and the sweep's report the request asks for, and hands each file to
// `write` as WriteStudyPictures does. Needs a QApplication.
void WriteSweepPictures(const SweepPictureRequest& request, const RunSummary& first,
                        const std::vector<std::string>& names, const std::vector<SweepRow>& rows,
                        const PictureWriter& write = WriteFileSafely);

// The report of a --tolerable search: the question, the answer, every evaluation and the chart
// of risk against value, from the shared fields of one evaluation's run `shared`, written to
// `path` by `write` as WriteStudyPictures does. Needs a QApplication.
void WriteTolerableReport(const std::string& path, const RunSummary& shared,
                          const TableTexts& table, const std::vector<std::string>& command_line,
                          const TolerableRequest& request, const TolerableAnswer& answer,
                          const PictureWriter& write = WriteFileSafely);

}  // namespace lumaq
