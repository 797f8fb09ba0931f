// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>  // isatty

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/batch_commands.h"
#include "app/batch_report.h"
#include "app/batch_run.h"
#include "app/drawing_loader.h"
#include "app/interrupt_stop.h"
#include "app/print_text.h"
#include "app/progress_line.h"
#include "app/study_outputs.h"
#include "charts/study_pictures.h"
#include "lumaq_version.h"
#include "model/decimal_separator.h"
#include "model/failure_text.h"
#include "model/memory_surface.h"
#include "params/param_commands.h"
#include "study/analysis_report.h"
#include "study/environment_growth.h"
#include "study/environment_years.h"
#include "study/last_run.h"
#include "study/leslie_analysis.h"
#include "study/observer_list.h"
#include "study/red_list.h"
#include "study/run_recorder.h"
#include "study/summary_json.h"
#include "study/trajectory_csv.h"
#include "study/trial_csv.h"
#include "study/years_csv.h"

namespace lumaq {

int RunSingleCommand(const BatchOptions& options, const std::vector<std::string>& command_line) {
  std::string report;
  std::string summary;
  std::optional<ProgressLine> progress;
  // Ctrl+C stops the run after the current year; what it came to is still printed.
  std::optional<InterruptStop> interrupt;
  StudyOutputs outputs;
  try {
    SetDecimalSeparator(DecimalSeparatorFromLocale());
    const bool pictures = options.plot_trajectories || options.plot_risk || options.report;
    // Qt is loaded only now, and only with the drawing module; a module that cannot be loaded
    // fails before anything is run or written.
    std::optional<DrawingModule> drawing;
    if (pictures) drawing.emplace();
    // The outputs are opened before the run, so that a path that cannot be written fails at
    // once; each replaces its former file only when it is complete.
    std::optional<TrajectoryCsvWriter> trajectories;
    if (options.trajectories) {
      try {
        trajectories.emplace(*options.trajectories);
      } catch (const std::exception& e) {
        throw EOutputFailed(*options.trajectories, e);
      }
    }
    std::optional<TrialCsvWriter> trials_csv;
    if (options.trials_csv) {
      try {
        trials_csv.emplace(*options.trials_csv, options.threshold);
      } catch (const std::exception& e) {
        throw EOutputFailed(*options.trials_csv, e);
      }
    }
    for (const auto& name :
         {options.summary, options.plot_trajectories, options.plot_risk, options.report})
      outputs.Open(name);
    // The summary needs only the outcomes; the trajectory chart also the trials' totals.
    std::optional<RunRecorder> recorder;
    if (options.summary || pictures || options.red_list)
      recorder.emplace(options.threshold, options.plot_trajectories || options.report
                                              ? RunRecorder::kDefaultTotalsLimit
                                              : 0);
    if (recorder) {
      recorder->SetRiskThresholds(options.thresholds);
      recorder->SetDecline(options.decline);
    }
    // Presses of one trial step on from each other, and their charts join them as the
    // window's do.
    std::optional<LastRunRecorder> stepping;
    if (pictures && options.presses > 1) stepping.emplace(0, RunRecorder::kDefaultTotalsLimit);
    if (!options.quiet && isatty(STDERR_FILENO))
      progress.emplace([](const std::string& text) { Print(stderr, text), std::fflush(stderr); },
                       options.presses);

    ObserverList observers;
    observers.Add(trajectories ? &*trajectories : nullptr);
    observers.Add(trials_csv ? &*trials_csv : nullptr);
    observers.Add(recorder ? &*recorder : nullptr);
    observers.Add(stepping ? &*stepping : nullptr);
    observers.Add(progress ? &*progress : nullptr);

    std::optional<YearsCsvWriter> years_csv;
    if (options.years_csv) years_csv.emplace(*options.years_csv);
    std::optional<EnvironmentYears> environment;
    if (options.environment.Active())
      environment.emplace(options.environment, [&](const EnvironmentYear& year) {
        if (years_csv) years_csv->Write(year, environment->Cells());
      });

    ModelState m;
    MemorySurface ui;
    LoadTakingInterrupts(options, m, ui, interrupt);
    observers.Add(&*interrupt);
    if (environment) {
      // A variation that the table's rates cannot have is a bad argument, found before any run.
      try {
        VariedCells(options.environment, m);
      } catch (const EImpossibleVariation& e) {
        Print(stderr, "lumaq-batch: " + std::string(e.what()) + "\n");
        return 2;
      }
    }
    // Criterion E's horizons come from the generation length, known before the run.
    std::optional<double> generation_length = options.generation_length;
    if (options.red_list && !generation_length) {
      generation_length = AnalyzeLifeRates(LifeRatesOf(m)).generation_time;
      if (!generation_length) {
        Print(stderr,
              "lumaq-batch: --red-list: the table has no generation time (no newborn ever gives "
              "birth); give the generation length with --generation-length G\n");
        return 2;
      }
    }
    // The report shows the table as loaded, before the presses write the population row.
    PictureRequest request;
    request.table = TableTextsOf(ui);
    if (stepping) stepping->SetContext(request.table, ParameterFilePath(options));
    PressForBatch(options, m, ui, &observers, environment ? &*environment : nullptr);
    if (progress) progress->Finish();
    report = options.json ? JsonReport(ui) : TextReport(ui);
    // "--save -": the table goes to standard output instead of the texts, unless a stop came.
    if (options.save == "-")
      report = interrupt->Interrupted() ? "" : ParameterFileText(TableTextsOf(ui));
    // The rates come from the last reset, which the presses leave as they are.
    std::optional<LeslieAnalysis> analysis;
    std::optional<EnvironmentGrowth> growth;
    if (options.analyze) {
      const LifeRates rates = LifeRatesOf(m);
      analysis = AnalyzeLifeRates(rates);
      if (!options.json) report += "\n" + AnalysisText(rates, *analysis);
      // With years that change the rates, their growth rate too, from the first press's seed.
      if (!options.environment.vary.empty() || !options.environment.catastrophes.empty()) {
        growth = EstimateEnvironmentGrowth(options.environment, m, *options.seed);
        if (!options.json) report += "\n" + EnvironmentGrowthText(*growth);
      }
    }
    // From here on each output is written on its own: one that fails leaves the others.
    if (trajectories) outputs.Attempt(*options.trajectories, [&] { trajectories->Finish(); });
    if (trials_csv) outputs.Attempt(*options.trials_csv, [&] { trials_csv->Finish(); });
    if (years_csv)
      outputs.Attempt(*options.years_csv, [&] {
        years_csv->Finish(VariedCells(options.environment, m),
                          options.environment.catastrophes.size());
      });
    if (recorder) {
      RunSummary run = SummarizeRun(*recorder, kVersion, ParameterFilePath(options));
      run.analysis = analysis;
      run.stochastic_growth = growth;
      run.provenance = ProvenanceOf(options, request.table, command_line);
      if (environment) run.environment = options.environment;
      if (options.red_list) {
        const auto& presses = recorder->Presses();
        if (!presses.empty())
          run.red_list = AssessRedList(presses.back(), static_cast<std::int32_t>(presses.size()),
                                       *generation_length, options.generation_length.has_value());
        if (!options.json)
          report += "\n" + (run.red_list ? RedListText(*run.red_list)
                                         : std::string("Red List criterion E: no trial ended, so "
                                                       "there is nothing to assess\n"));
      }
      if (options.summary) {
        summary = SummaryJson(run);
        outputs.Write(*options.summary, summary);
      }
      if (drawing) {
        // Qt starts only now, on the off-screen platform: runs that draw nothing never load it.
        request.trajectories = options.plot_trajectories;
        request.risk = options.plot_risk;
        request.report = options.report;
        request.scale = options.log      ? ValueScale::kLog
                        : options.linear ? ValueScale::kLinear
                                         : ValueScale::kAuto;
        if (options.plot_size)
          std::tie(request.chart_size.width, request.chart_size.height) = *options.plot_size;
        request.chart_size.dpi = options.dpi;
        request.command_line = command_line;
        drawing->Calls().StudyPictures(
            request, run, *recorder,
            [&](const std::string& path, std::string_view bytes) { outputs.Write(path, bytes); },
            stepping && stepping->Last() ? &*stepping->Last() : nullptr);
      }
    }
  } catch (const EOutputFailed& e) {
    if (progress) progress->Finish();
    Print(stderr, "lumaq-batch: " + std::string(e.what()) + "\n");
    return 1;
  } catch (const EDrawingUnavailable& e) {
    Print(stderr, "lumaq-batch: " + std::string(e.what()) + "\n");
    return 1;
  } catch (const std::exception& e) {
    if (progress) progress->Finish();
    // As the window's error box would show it; nothing goes to standard output.
    Print(stderr, ErrorBoxText(FailureMessage(e)) + "\n");
    return 1;
  }
  if (ReportFailures(outputs)) return 1;
  // With the summary on standard output nothing else goes there.
  const int status = PrintResult(options.summary == "-" ? summary : report);
  if (status != 0) return status;
  return interrupt ? interrupt->ExitStatus() : 0;
}

}  // namespace lumaq
