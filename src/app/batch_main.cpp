// lumaq-batch: the population model without a window. It loads a parameter file, presses Run
// as often as asked and prints the window's texts, so runs can be scripted and, with a seed,
// repeated exactly.
#include <clocale>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/batch_options.h"
#include "app/batch_report.h"
#include "app/batch_run.h"
#include "model/extended.h"
#include "model/failure_text.h"
#include "model/memory_surface.h"
#include "model/number_text.h"

namespace {

void Print(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

int main(int argc, char** argv) {
  lumaq::InitFloatingPoint();
  const std::vector<std::string> args(argv + 1, argv + argc);
  lumaq::BatchOptions options;
  try {
    options = lumaq::ParseBatchOptions(args);
  } catch (const lumaq::EUsage& e) {
    Print(stderr, "lumaq-batch: " + std::string(e.what()) + "\n" + lumaq::BatchUsage());
    return 2;
  }
  if (options.help) {
    Print(stdout, lumaq::BatchHelp());
    return std::fflush(stdout) == 0 ? 0 : 1;
  }

  std::string report;
  try {
    lumaq::SetDecimalSeparator(lumaq::DecimalSeparatorFromLocale());
    lumaq::ModelState m;
    lumaq::MemorySurface ui;
    lumaq::RunBatch(options, m, ui);
    report = options.json ? lumaq::JsonReport(ui) : lumaq::TextReport(ui);
  } catch (const std::exception& e) {
    // As the window's error box would show it; nothing goes to standard output.
    Print(stderr, lumaq::ErrorBoxText(lumaq::FailureMessage(e)) + "\n");
    return 1;
  }
  Print(stdout, report);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Print(stderr, "lumaq-batch: the output could not be written\n");
    return 1;
  }
  return 0;
}
