// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// lumaq-batch: the population model without a window. It loads a parameter file, presses Run
// as often as asked and prints the window's texts, so runs can be scripted and, with a seed,
// repeated exactly. On request it also writes every trial's trajectory and a summary of the
// risks.
#include <unistd.h>  // isatty

#include <clocale>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/batch_commands.h"
#include "app/batch_options.h"
#include "app/batch_report.h"
#include "app/batch_run.h"
#include "app/batch_tolerable.h"
#include "app/command_seed.h"
#include "app/drawing_loader.h"
#include "app/interrupt_stop.h"
#include "app/output_paths.h"
#include "app/print_text.h"
#include "app/progress_line.h"
#include "app/study_outputs.h"
#include "charts/study_pictures.h"
#include "lumaq_version.h"
#include "model/decimal_separator.h"
#include "model/draw_counter_choice.h"
#include "model/extended.h"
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

using lumaq::Print;

int main(int argc, char** argv) {
  lumaq::InitFloatingPoint();
  const std::vector<std::string> args(argv + 1, argv + argc);
  lumaq::BatchOptions options;
  try {
    options = lumaq::ParseBatchOptions(args);
    if (!options.help && !options.version) lumaq::CheckOutputPaths(options);
  } catch (const lumaq::EUsage& e) {
    Print(stderr, "lumaq-batch: " + std::string(e.what()) + "\n" + lumaq::BatchUsage());
    return 2;
  }
  if (options.help || options.version) {
    Print(stdout, options.help ? lumaq::BatchHelp() : lumaq::VersionText("lumaq-batch"));
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      Print(stderr, "lumaq-batch: the output could not be written\n");
      return 1;
    }
    return 0;
  }
  // A counter forced by LUMAQ_COUNTER that cannot run here: nothing is run rather than a run
  // counted otherwise than asked.
  if (const std::string& refusal = lumaq::CounterChoiceOfEnvironment().Refusal; !refusal.empty()) {
    Print(stderr, "lumaq-batch: " + refusal + "\n");
    return 2;
  }

  if (options.merge_summaries) return lumaq::RunMergeCommand(options);
  if (!options.thresholds.empty() && options.thresholds.back() > 1'000'000)
    Print(stderr, "lumaq-batch: warning: --threshold " + std::to_string(options.thresholds.back()) +
                      " is above 1,000,000, where a trial stops: a trial that passes the cap is "
                      "never below it at the end\n");
  // Without --seed one seed is drawn for the command; press k uses seed + k as with --seed, so
  // the seed said here and recorded in the summary repeats every press.
  if (!options.seed) {
    options.seed = lumaq::CommandSeed();
    options.seed_drawn = true;
    if (!options.quiet && !options.emit_jobs && isatty(STDERR_FILENO))
      Print(stderr, "lumaq-batch: seed " + std::to_string(*options.seed) +
                        " (to repeat this run: --seed " + std::to_string(*options.seed) + ")\n");
  }
  if (options.tolerable) {
    lumaq::SetDecimalSeparator(lumaq::DecimalSeparatorFromLocale());
    return lumaq::RunTolerableCommand(options, std::vector<std::string>(argv, argv + argc));
  }
  if (!options.sweep.parameters.empty()) {
    lumaq::SetDecimalSeparator(lumaq::DecimalSeparatorFromLocale());
    // The jobs call this program as it was called, by its absolute path when given one.
    const std::string program = argc > 0 ? argv[0] : "lumaq-batch";
    return lumaq::RunSweepCommand(
        options,
        program.find('/') == std::string::npos
            ? program
            : std::filesystem::absolute(program).lexically_normal().string(),
        std::vector<std::string>(argv, argv + argc));
  }

  std::string report;
  std::string summary;
  std::optional<lumaq::ProgressLine> progress;
  // Ctrl+C stops the run after the current year; what it came to is still printed.
  std::optional<lumaq::InterruptStop> interrupt;
  lumaq::StudyOutputs outputs;
  try {
    lumaq::SetDecimalSeparator(lumaq::DecimalSeparatorFromLocale());
    const bool pictures = options.plot_trajectories || options.plot_risk || options.report;
    // Qt is loaded only now, and only with the drawing module; a module that cannot be loaded
    // fails before anything is run or written.
    std::optional<lumaq::DrawingModule> drawing;
    if (pictures) drawing.emplace();
    // The outputs are opened before the run, so that a path that cannot be written fails at
    // once; each replaces its former file only when it is complete.
    std::optional<lumaq::TrajectoryCsvWriter> trajectories;
    if (options.trajectories) {
      try {
        trajectories.emplace(*options.trajectories);
      } catch (const std::exception& e) {
        throw lumaq::EOutputFailed(*options.trajectories, e);
      }
    }
    std::optional<lumaq::TrialCsvWriter> trials_csv;
    if (options.trials_csv) {
      try {
        trials_csv.emplace(*options.trials_csv, options.threshold);
      } catch (const std::exception& e) {
        throw lumaq::EOutputFailed(*options.trials_csv, e);
      }
    }
    for (const auto& name :
         {options.summary, options.plot_trajectories, options.plot_risk, options.report})
      outputs.Open(name);
    // The summary needs only the outcomes; the trajectory chart also the trials' totals.
    std::optional<lumaq::RunRecorder> recorder;
    if (options.summary || pictures || options.red_list)
      recorder.emplace(options.threshold, options.plot_trajectories || options.report
                                              ? lumaq::RunRecorder::kDefaultTotalsLimit
                                              : 0);
    if (recorder) {
      recorder->SetRiskThresholds(options.thresholds);
      recorder->SetDecline(options.decline);
    }
    // Presses of one trial step on from each other, and their charts join them as the
    // window's do.
    std::optional<lumaq::LastRunRecorder> stepping;
    if (pictures && options.presses > 1)
      stepping.emplace(0, lumaq::RunRecorder::kDefaultTotalsLimit);
    if (!options.quiet && isatty(STDERR_FILENO))
      progress.emplace([](const std::string& text) { Print(stderr, text), std::fflush(stderr); },
                       options.presses);

    lumaq::ObserverList observers;
    observers.Add(trajectories ? &*trajectories : nullptr);
    observers.Add(trials_csv ? &*trials_csv : nullptr);
    observers.Add(recorder ? &*recorder : nullptr);
    observers.Add(stepping ? &*stepping : nullptr);
    observers.Add(progress ? &*progress : nullptr);

    std::optional<lumaq::YearsCsvWriter> years_csv;
    if (options.years_csv) years_csv.emplace(*options.years_csv);
    std::optional<lumaq::EnvironmentYears> environment;
    if (options.environment.Active())
      environment.emplace(options.environment, [&](const lumaq::EnvironmentYear& year) {
        if (years_csv) years_csv->Write(year, environment->Cells());
      });

    lumaq::ModelState m;
    lumaq::MemorySurface ui;
    // A Ctrl+C while the table is typed at a terminal ends the program, as in any reading
    // there; otherwise the signal is taken from the start.
    const bool typed = lumaq::TableTypedAtTerminal(options);
    if (!typed) interrupt.emplace();
    lumaq::LoadForBatch(options, m, ui);
    if (typed) interrupt.emplace();
    observers.Add(&*interrupt);
    if (environment) {
      // A variation that the table's rates cannot have is a bad argument, found before any run.
      try {
        lumaq::VariedCells(options.environment, m);
      } catch (const lumaq::EImpossibleVariation& e) {
        Print(stderr, "lumaq-batch: " + std::string(e.what()) + "\n");
        return 2;
      }
    }
    // Criterion E's horizons come from the generation length, known before the run.
    std::optional<double> generation_length = options.generation_length;
    if (options.red_list && !generation_length) {
      generation_length = lumaq::AnalyzeLifeRates(lumaq::LifeRatesOf(m)).generation_time;
      if (!generation_length) {
        Print(stderr,
              "lumaq-batch: --red-list: the table has no generation time (no newborn ever gives "
              "birth); give the generation length with --generation-length G\n");
        return 2;
      }
    }
    // The report shows the table as loaded, before the presses write the population row.
    lumaq::PictureRequest request;
    request.table = lumaq::TableTextsOf(ui);
    if (stepping) stepping->SetContext(request.table, lumaq::ParameterFilePath(options));
    lumaq::PressForBatch(options, m, ui, &observers, environment ? &*environment : nullptr);
    if (progress) progress->Finish();
    report = options.json ? lumaq::JsonReport(ui) : lumaq::TextReport(ui);
    // "--save -": the table goes to standard output instead of the texts, unless a stop came.
    if (options.save == "-")
      report = interrupt->Interrupted() ? "" : lumaq::ParameterFileText(lumaq::TableTextsOf(ui));
    // The rates come from the last reset, which the presses leave as they are.
    std::optional<lumaq::LeslieAnalysis> analysis;
    std::optional<lumaq::EnvironmentGrowth> growth;
    if (options.analyze) {
      const lumaq::LifeRates rates = lumaq::LifeRatesOf(m);
      analysis = lumaq::AnalyzeLifeRates(rates);
      if (!options.json) report += "\n" + lumaq::AnalysisText(rates, *analysis);
      // With years that change the rates, their growth rate too, from the first press's seed.
      if (!options.environment.vary.empty() || !options.environment.catastrophes.empty()) {
        growth = lumaq::EstimateEnvironmentGrowth(options.environment, m, *options.seed);
        if (!options.json) report += "\n" + lumaq::EnvironmentGrowthText(*growth);
      }
    }
    // From here on each output is written on its own: one that fails leaves the others.
    if (trajectories) outputs.Attempt(*options.trajectories, [&] { trajectories->Finish(); });
    if (trials_csv) outputs.Attempt(*options.trials_csv, [&] { trials_csv->Finish(); });
    if (years_csv)
      outputs.Attempt(*options.years_csv, [&] {
        years_csv->Finish(lumaq::VariedCells(options.environment, m),
                          options.environment.catastrophes.size());
      });
    if (recorder) {
      lumaq::RunSummary run =
          lumaq::SummarizeRun(*recorder, lumaq::kVersion, lumaq::ParameterFilePath(options));
      run.analysis = analysis;
      run.stochastic_growth = growth;
      run.provenance =
          lumaq::ProvenanceOf(options, request.table, std::vector<std::string>(argv, argv + argc));
      if (environment) run.environment = options.environment;
      if (options.red_list) {
        const auto& presses = recorder->Presses();
        if (!presses.empty())
          run.red_list =
              lumaq::AssessRedList(presses.back(), static_cast<std::int32_t>(presses.size()),
                                   *generation_length, options.generation_length.has_value());
        if (!options.json)
          report += "\n" + (run.red_list ? lumaq::RedListText(*run.red_list)
                                         : std::string("Red List criterion E: no trial ended, so "
                                                       "there is nothing to assess\n"));
      }
      if (options.summary) summary = lumaq::SummaryJson(run);
      if (options.summary) outputs.Write(*options.summary, summary);
      if (drawing) {
        // Qt starts only now, on the off-screen platform: runs that draw nothing never load it.
        request.trajectories = options.plot_trajectories;
        request.risk = options.plot_risk;
        request.report = options.report;
        request.scale = options.log      ? lumaq::ValueScale::kLog
                        : options.linear ? lumaq::ValueScale::kLinear
                                         : lumaq::ValueScale::kAuto;
        if (options.plot_size)
          std::tie(request.chart_size.width, request.chart_size.height) = *options.plot_size;
        request.chart_size.dpi = options.dpi;
        request.command_line.assign(argv, argv + argc);
        drawing->Calls().StudyPictures(
            request, run, *recorder,
            [&](const std::string& path, std::string_view bytes) { outputs.Write(path, bytes); },
            stepping && stepping->Last() ? &*stepping->Last() : nullptr);
      }
    }
  } catch (const lumaq::EOutputFailed& e) {
    if (progress) progress->Finish();
    Print(stderr, "lumaq-batch: " + std::string(e.what()) + "\n");
    return 1;
  } catch (const lumaq::EDrawingUnavailable& e) {
    Print(stderr, "lumaq-batch: " + std::string(e.what()) + "\n");
    return 1;
  } catch (const std::exception& e) {
    if (progress) progress->Finish();
    // As the window's error box would show it; nothing goes to standard output.
    Print(stderr, lumaq::ErrorBoxText(lumaq::FailureMessage(e)) + "\n");
    return 1;
  }
  if (!outputs.Failures().empty()) {
    for (const std::string& failure : outputs.Failures())
      Print(stderr, "lumaq-batch: " + failure + "\n");
    return 1;
  }
  // With the summary on standard output nothing else goes there.
  Print(stdout, options.summary == "-" ? summary : report);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Print(stderr, "lumaq-batch: the output could not be written\n");
    return 1;
  }
  return interrupt ? interrupt->ExitStatus() : 0;
}
