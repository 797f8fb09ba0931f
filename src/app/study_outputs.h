// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study outputs of lumaq-batch (summary, CSVs, charts, report, merged CSV): opened before
// the work, so that a path that cannot be written fails at once, and written at its end, each
// on its own, so that one that fails still leaves the others written. Messages name the file:
// "r.html: Invalid filename.".
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "params/text_file.h"

namespace lumaq {

// A study output that failed; what() is the file's name, ": " and the error box's text.
struct EOutputFailed : std::runtime_error {
  EOutputFailed(const std::string& name, const std::exception& failure);
};

class StudyOutputs {
 public:
  // Opens `name` for writing; none and "-" (standard output) open nothing. Throws
  // EOutputFailed when it cannot be written; the former file stays as it was.
  void Open(const std::optional<std::string>& name);

  // Writes `bytes` to the output opened as `name` and puts it in place of the former file.
  // A failure is kept (Failures) and the former file stays as it was.
  void Write(const std::string& name, std::string_view bytes);

  // Runs `write` for the output `name`, keeping its failure, named, as Write does.
  void Attempt(const std::string& name, const std::function<void()>& write);

  // The messages of the outputs that failed, in the order they failed.
  const std::vector<std::string>& Failures() const { return failures_; }

 private:
  std::map<std::string, TextFile> files_;
  std::vector<std::string> failures_;
};

// Names each output that failed on standard error ("lumaq-batch: r.html: ..."); whether any did.
bool ReportFailures(const StudyOutputs& outputs);

}  // namespace lumaq
