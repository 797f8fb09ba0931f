// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/batch_commands.h"

#include <unistd.h>  // isatty

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <optional>

#include "app/batch_jobs.h"
#include "app/batch_run.h"
#include "app/batch_sweep.h"
#include "app/drawing_loader.h"
#include "app/interrupt_stop.h"
#include "app/print_text.h"
#include "app/study_outputs.h"
#include "charts/study_pictures.h"
#include "model/failure_text.h"
#include "model/memory_surface.h"
#include "model/model_state.h"
#include "params/text_file.h"
#include "study/sweep_csv.h"
#include "study/sweep_merge.h"
#include "study/sweep_summary.h"
#include "study/sweep_text.h"

namespace lumaq {

int RunSweepCommand(BatchOptions options, const std::string& program,
                    const std::vector<std::string>& command_line) {
  // Every scenario has the one seed of the command (drawn when not given), so the scenarios
  // share their random numbers and the summary tells how to repeat them.
  if (options.emit_jobs) {
    StudyOutputs outputs;
    try {
      if (options.slurm_array) {
        outputs.Open(options.slurm_array);
        outputs.Write(*options.slurm_array, SlurmArrayScript(program, options));
      } else {
        EmitJobLines(program, options, [](const std::string& line) { Print(stdout, line); });
      }
    } catch (const EUsage& e) {
      Print(stderr, "lumaq-batch: " + std::string(e.what()) + "\n" + BatchUsage());
      return 2;
    } catch (const EOutputFailed& e) {
      Print(stderr, "lumaq-batch: " + std::string(e.what()) + "\n");
      return 1;
    }
    if (ReportFailures(outputs)) return 1;
    if (options.slurm_array)
      return PrintResult("sbatch --wait " + ShellWord(*options.slurm_array) + "\n" +
                         MergeCommand(program, options));
    return PrintResult("");
  }

  std::string text;
  StudyOutputs outputs;
  // Ctrl+C (or SIGTERM) ends the sweep with the scenarios finished by then.
  std::optional<InterruptStop> interrupt;
  try {
    // Qt is loaded only with the drawing module, before anything is run or written.
    std::optional<DrawingModule> drawing;
    if (options.plot_sweep || options.report) drawing.emplace();
    for (const auto& name :
         {options.sweep_csv, options.summary, options.plot_sweep, options.report})
      outputs.Open(name);
    ModelState m;
    MemorySurface ui;
    LoadTakingInterrupts(options, m, ui, interrupt);
    try {
      CheckScenarioVariation(options, m, ui);
    } catch (const EImpossibleVariation& e) {
      Print(stderr, "lumaq-batch: " + std::string(e.what()) + "\n");
      return 2;
    }
    const TableTexts table = TableTextsOf(ui);
    SweepProgress progress;
    const bool show_progress = !options.quiet && isatty(STDERR_FILENO);
    if (show_progress)
      progress = [](std::size_t done, std::size_t count) {
        Print(stderr,
              "\r" + std::to_string(done) + " of " + std::to_string(count) + " scenarios done");
        std::fflush(stderr);
      };
    const std::vector<ScenarioResult> results =
        RunSweep(options, m, ui, options.jobs.value_or(DefaultJobs()), progress, &*interrupt);
    if (show_progress) Print(stderr, "\r\033[K"), std::fflush(stderr);
    if (results.empty()) return interrupt->ExitStatus();  // stopped before any scenario ended
    std::vector<SweepRow> rows;
    for (const ScenarioResult& r : results)
      rows.push_back(SweepRowOf(r.values, r.analysis, r.summary));
    // The summary, by far the largest of the texts, is made only when asked for.
    const std::string summary =
        options.summary
            ? SweepSummaryJson(
                  options.sets, options.sweep, results, ProvenanceOf(options, table, command_line),
                  options.environment.Active() ? std::optional(options.environment) : std::nullopt)
            : "";
    const std::string csv =
        options.sweep_csv ? SweepCsv(options.sweep.Names(), options.threshold.has_value(), rows)
                          : "";
    // From here on each output is written on its own: one that fails leaves the others.
    if (options.sweep_csv) outputs.Write(*options.sweep_csv, csv);
    if (options.summary) outputs.Write(*options.summary, summary);
    if (drawing) {
      // Qt starts only now, on the off-screen platform.
      SweepPictureRequest request;
      request.chart = options.plot_sweep;
      request.report = options.report;
      request.table = table;
      request.command_line = command_line;
      if (options.plot_size)
        std::tie(request.chart_size.width, request.chart_size.height) = *options.plot_size;
      request.chart_size.dpi = options.dpi;
      // A sweep of the years: the titles and the report state the command's, which every
      // scenario adds its own to.
      RunSummary first = results.front().summary;
      for (const auto& values : options.sweep.parameters)
        if (values.front().cells.kind != SettingKind::kTable)
          first.environment =
              options.environment.Active() ? std::optional(options.environment) : std::nullopt;
      drawing->Calls().SweepPictures(
          request, first, options.sweep.Names(), rows,
          [&](const std::string& path, std::string_view bytes) { outputs.Write(path, bytes); });
    }
    text = options.summary == "-"     ? summary
           : options.sweep_csv == "-" ? csv
                                      : SweepText(options.sweep.Names(), rows);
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
  const int status = PrintResult(text);
  return status == 0 ? interrupt->ExitStatus() : status;
}

int RunMergeCommand(const BatchOptions& options) {
  std::string csv;
  StudyOutputs outputs;
  try {
    outputs.Open(options.merge_summaries);
    std::vector<SummaryText> summaries;
    for (const std::string& name : options.summaries) {
      // Read in pieces, up to the limit: a device such as /dev/zero never ends.
      std::ifstream in(name, std::ios::binary);
      std::string text;
      std::array<char, 65536> chunk;
      while (in && text.size() <= kMaxSummaryBytes) {
        in.read(chunk.data(), chunk.size());
        text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
      }
      if (!in.is_open() || in.bad()) {
        Print(stderr, "lumaq-batch: cannot read " + name + ": " + std::strerror(errno) + "\n");
        return 1;
      }
      if (text.size() > kMaxSummaryBytes) {
        Print(stderr, "lumaq-batch: " + name + ": File is too large.\n");
        return 1;
      }
      summaries.push_back({name, std::move(text)});
    }
    csv = MergeSweepSummaries(summaries);
    outputs.Write(*options.merge_summaries, csv);
  } catch (const EOutputFailed& e) {
    Print(stderr, "lumaq-batch: " + std::string(e.what()) + "\n");
    return 1;
  } catch (const EMerge& e) {
    Print(stderr, "lumaq-batch: " + std::string(e.what()) + "\n");
    return 1;
  } catch (const std::exception& e) {
    Print(stderr, ErrorBoxText(FailureMessage(e)) + "\n");
    return 1;
  }
  if (ReportFailures(outputs)) return 1;
  return PrintResult(options.merge_summaries == "-" ? csv : "");
}

}  // namespace lumaq
