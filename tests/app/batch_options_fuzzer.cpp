// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target of lumaq-batch's command line: the bytes, split at NUL bytes, are the
// arguments, parsed and checked against the files in an empty folder as the program does
// before anything runs. The oracles: only a usage error (EUsage) is ever raised; a refused
// command line, like an accepted one, creates no file; parsing the same arguments again gives
// the same options.
#include <stdlib.h>  // mkdtemp
#include <unistd.h>  // chdir

#include <cstdint>
#include <cstdio>
#include <cstdlib>  // abort
#include <filesystem>
#include <string>
#include <vector>

#include "app/batch_options.h"
#include "app/output_paths.h"

namespace {

[[noreturn]] void Fail(const char* property) {
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

// An empty folder of its own, made the working folder once.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lumaq-options-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0)
      Fail("a temporary folder");
    return std::filesystem::path(pattern);
  }();
  return folder;
}

// What the options say, as one text to compare.
std::string Describe(const lumaq::BatchOptions& o) {
  std::string out = o.years + '\0' + o.trials + '\0' + std::to_string(o.presses) + '\0' + o.file +
                    '\0' + o.summary.value_or("") + '\0' + o.save.value_or("") + '\0' +
                    o.report.value_or("") + '\0' + std::to_string(o.sets.size()) + '\0' +
                    std::to_string(o.sweep.ScenarioCount()) + '\0' +
                    std::to_string(o.summaries.size());
  for (const auto& set : o.sets) out += '\0' + set.cells.name + '=' + set.text;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& folder = Folder();
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  std::string first;
  bool accepted = false;
  try {
    const lumaq::BatchOptions options = lumaq::ParseBatchOptions(args);
    first = Describe(options);
    if (!options.help && !options.version) lumaq::CheckOutputPaths(options);
    accepted = true;
  } catch (const lumaq::EUsage&) {
  } catch (...) {
    Fail("only usage errors are raised");
  }
  if (!std::filesystem::is_empty(folder)) Fail("checking the command line creates no file");
  if (!first.empty()) {
    try {
      if (Describe(lumaq::ParseBatchOptions(args)) != first) Fail("a second parse agrees");
    } catch (...) {
      Fail("a second parse succeeds");
    }
  }
  (void)accepted;
  return 0;
}
