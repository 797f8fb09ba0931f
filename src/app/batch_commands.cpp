#include "app/batch_commands.h"

#include <unistd.h>  // isatty

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>

#include "app/batch_jobs.h"
#include "app/batch_run.h"
#include "app/batch_sweep.h"
#include "charts/offscreen_gui.h"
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

namespace {

void Print(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// Standard output flushed; 1 with a message when it could not be written.
int Finish(const std::string& text) {
  Print(stdout, text);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Print(stderr, "lumaq-batch: the output could not be written\n");
    return 1;
  }
  return 0;
}

// An output file, opened at once so that a path that cannot be written fails before the work,
// and replacing its former file only when written in full ("-": standard output, nothing
// opened).
class OutputFile {
 public:
  explicit OutputFile(const std::optional<std::string>& name) {
    if (!name || *name == "-") return;
    file_.emplace();
    file_->Assign(*name);
    file_->OpenForWriting();
    file_->Check();
  }
  void Write(const std::string& text) {
    if (!file_) return;
    file_->WriteText(text);
    file_->Close();
    file_->Check();
  }

 private:
  std::optional<TextFile> file_;
};

}  // namespace

int RunSweepCommand(BatchOptions options, const std::string& program,
                    const std::vector<std::string>& command_line) {
  // Every scenario has the one seed of the command (drawn when not given), so the scenarios
  // share their random numbers and the summary tells how to repeat them.
  if (options.emit_jobs && options.slurm_array) {
    try {
      OutputFile script(options.slurm_array);
      script.Write(SlurmArrayScript(program, options));
    } catch (const std::exception& e) {
      Print(stderr, ErrorBoxText(FailureMessage(e)) + "\n");
      return 1;
    }
    return Finish("sbatch --wait " + ShellWord(*options.slurm_array) + "\n" +
                  MergeCommand(program, options));
  }
  if (options.emit_jobs) return Finish(JobLines(program, options));

  std::string text;
  try {
    OutputFile csv_file(options.sweep_csv);
    OutputFile summary_file(options.summary);
    ModelState m;
    MemorySurface ui;
    LoadForBatch(options, m, ui);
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
        RunSweep(options, m, ui, options.jobs.value_or(DefaultJobs()), progress);
    if (show_progress) Print(stderr, "\r\033[K"), std::fflush(stderr);
    std::vector<SweepRow> rows;
    for (const ScenarioResult& r : results)
      rows.push_back(SweepRowOf(r.values, r.analysis, r.summary));
    const std::string summary = SweepSummaryJson(options.sets, options.sweep, results,
                                                 ProvenanceOf(options, table, command_line));
    const std::string csv = SweepCsv(options.sweep.Names(), options.threshold.has_value(), rows);
    csv_file.Write(csv);
    if (options.plot_sweep || options.report) {
      // Qt starts only now, on the off-screen platform.
      OffscreenGui gui;
      WriteSweepPictures({options.plot_sweep, options.report, table, command_line},
                         results.front().summary, options.sweep.Names(), rows);
    }
    summary_file.Write(summary);
    text = options.summary == "-"     ? summary
           : options.sweep_csv == "-" ? csv
                                      : SweepText(options.sweep.Names(), rows);
  } catch (const EScenarioFailed& e) {
    Print(stderr, "lumaq-batch: " + std::string(e.what()) + "\n");
    return 1;
  } catch (const std::exception& e) {
    Print(stderr, ErrorBoxText(FailureMessage(e)) + "\n");
    return 1;
  }
  return Finish(text);
}

int RunMergeCommand(const BatchOptions& options) {
  std::string csv;
  try {
    OutputFile csv_file(options.merge_summaries);
    std::vector<SummaryText> summaries;
    for (const std::string& name : options.summaries) {
      std::ifstream in(name, std::ios::binary);
      std::string text(std::istreambuf_iterator<char>(in), {});
      if (!in.is_open() || in.bad()) {
        Print(stderr, "lumaq-batch: cannot read " + name + ": " + std::strerror(errno) + "\n");
        return 1;
      }
      summaries.push_back({name, std::move(text)});
    }
    csv = MergeSweepSummaries(summaries);
    csv_file.Write(csv);
  } catch (const EMerge& e) {
    Print(stderr, "lumaq-batch: " + std::string(e.what()) + "\n");
    return 1;
  } catch (const std::exception& e) {
    Print(stderr, ErrorBoxText(FailureMessage(e)) + "\n");
    return 1;
  }
  return Finish(options.merge_summaries == "-" ? csv : "");
}

}  // namespace lumaq
