// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/batch_tolerable.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <thread>
#include <tuple>  // tie

#include "app/batch_run.h"
#include "app/batch_sweep.h"
#include "app/drawing_loader.h"
#include "app/print_text.h"
#include "app/study_outputs.h"
#include "lumaq_version.h"
#include "model/decimal_separator.h"
#include "model/extended.h"
#include "model/failure_text.h"
#include "model/memory_surface.h"
#include "model/model_state.h"
#include "model/random_generator.h"
#include "study/environment_years.h"
#include "study/risk_statistics.h"
#include "study/run_recorder.h"
#include "study/summary_json.h"
#include "study/tolerable_report.h"
#include "study/tolerable_search.h"

namespace lumaq {

namespace {

// One evaluation's outcome, with the run it came from (for the summary's shared fields).
struct Evaluated {
  RiskEvaluation evaluation;
  RunSummary run;
};

// A press of `options` (years = the search's, one press) from the loaded model with the cells
// set to `value`.
Evaluated Evaluate(const BatchOptions& options, double value, const ModelState& loaded,
                   const MemorySurface& loaded_ui) {
  ModelState m = loaded;
  MemorySurface ui = loaded_ui;
  const TableSetting setting{*options.tolerable, ValueText(value, DecimalSeparator())};
  ApplySetting(setting, m, ui);
  RunRecorder recorder(options.threshold, 0);
  // Each evaluation lives through the same good and bad years: they follow the seed alone.
  std::optional<EnvironmentYears> environment;
  if (options.environment.Active()) environment.emplace(options.environment);
  PressForBatch(options, m, ui, &recorder, environment ? &*environment : nullptr);
  Evaluated out;
  out.run = SummarizeRun(recorder, kVersion, ParameterFilePath(options));
  if (environment) out.run.environment = options.environment;
  const PressRecord& record = recorder.Presses().back();
  const PressSummary& press = out.run.presses.back();
  RiskEvaluation& e = out.evaluation;
  e.value = value;
  e.text = setting.text;
  e.trials = record.trials_ended;
  e.events = press.quasi_extinction ? press.quasi_extinction->trials_below : press.extinctions;
  if (e.trials == 0)
    throw std::runtime_error("no trial ended at " + setting.cells.name + "=" + setting.text);
  e.risk = WilsonInterval(e.events, e.trials);
  return out;
}

}  // namespace

int RunTolerableCommand(BatchOptions options, const std::vector<std::string>& command_line) {
  // Every evaluation has the one seed of the command: common random numbers.
  options.years = std::to_string(*options.within);
  const unsigned jobs = options.jobs.value_or(DefaultJobs());
  TolerableRequest request;
  request.parameter = options.tolerable->name;
  request.threshold = options.threshold;
  request.max_risk_percent = *options.max_risk;
  request.within = *options.within;
  if (options.between) std::tie(request.low, request.high) = *options.between;
  request.tolerance = options.tolerance.value_or(0.1);

  std::string text;
  StudyOutputs outputs;
  try {
    // Qt is loaded only with the drawing module, before anything is run or written.
    std::optional<DrawingModule> drawing;
    if (options.report) drawing.emplace();
    for (const auto& name : {options.summary, options.report}) outputs.Open(name);
    ModelState m;
    MemorySurface ui;
    LoadForBatch(options, m, ui);
    const TableTexts table = TableTextsOf(ui);  // as loaded, for the report
    // A variation that the loaded table's rates cannot have is a bad argument, found before
    // any evaluation.
    try {
      VariedCells(options.environment, m);
    } catch (const EImpossibleVariation& e) {
      Print(stderr, "lumaq-batch: " + std::string(e.what()) + "\n");
      return 2;
    }
    std::optional<RunSummary> shared;
    std::string failure;
    const RiskEvaluator evaluate = [&](const std::vector<double>& values) {
      std::vector<std::optional<Evaluated>> got(values.size());
      std::vector<std::string> failures(values.size());
      const auto work = [&](std::size_t first) {
        InitFloatingPoint();  // the x87 control word belongs to the thread
        for (std::size_t i = first; i < values.size(); i += jobs) {
          try {
            got[i] = Evaluate(options, values[i], m, ui);
          } catch (const std::exception& e) {
            failures[i] = ErrorBoxText(FailureMessage(e));
          }
        }
      };
      {
        std::vector<std::jthread> workers;
        for (std::size_t t = 1; t < std::min<std::size_t>(jobs, values.size()); ++t)
          workers.emplace_back(work, t);
        work(0);
      }
      std::vector<RiskEvaluation> out;
      for (std::size_t i = 0; i < values.size(); ++i) {
        if (!got[i])
          throw EScenarioFailed(options.tolerable->name + "=" +
                                ValueText(values[i], DecimalSeparator()) + ": " + failures[i]);
        if (!shared) shared = got[i]->run;
        out.push_back(got[i]->evaluation);
      }
      return out;
    };
    TolerableQuestion question;
    question.max_risk = request.max_risk_percent / 100;
    question.low = request.low;
    question.high = request.high;
    question.tolerance = request.tolerance;
    question.points_at_once = jobs;
    const TolerableAnswer answer = SearchTolerable(question, evaluate);
    const std::string summary = TolerableSummaryJson(*shared, options.sets, request, answer);
    // From here on each output is written on its own: one that fails leaves the others.
    if (options.summary) outputs.Write(*options.summary, summary);
    if (drawing)  // Qt starts only now, on the off-screen platform
      drawing->Calls().TolerableReport(
          *options.report, *shared, table, command_line, request, answer,
          [&](const std::string& path, std::string_view bytes) { outputs.Write(path, bytes); });
    text = options.summary == "-" ? summary : TolerableText(request, answer);
  } catch (const EOutputFailed& e) {
    Print(stderr, "lumaq-batch: " + std::string(e.what()) + "\n");
    return 1;
  } catch (const EScenarioFailed& e) {
    Print(stderr, "lumaq-batch: " + std::string(e.what()) + "\n");
    return 1;
  } catch (const EDrawingUnavailable& e) {
    Print(stderr, "lumaq-batch: " + std::string(e.what()) + "\n");
    return 1;
  } catch (const std::exception& e) {
    Print(stderr, ErrorBoxText(FailureMessage(e)) + "\n");
    return 1;
  }
  if (ReportFailures(outputs)) return 1;
  return PrintResult(text);
}

}  // namespace lumaq
