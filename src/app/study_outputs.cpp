// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/study_outputs.h"

#include "app/print_text.h"
#include "model/failure_text.h"

namespace lumaq {

EOutputFailed::EOutputFailed(const std::string& name, const std::exception& failure)
    : std::runtime_error(name + ": " + ErrorBoxText(FailureMessage(failure))) {}

void StudyOutputs::Open(const std::optional<std::string>& name) {
  // Nothing is put in files_, so a later Write under this name returns at once.
  if (!name || *name == "-") return;
  try {
    TextFile& file = files_.try_emplace(*name).first->second;
    file.Assign(*name);
    file.SetInPlaceLimit(kMaxOutputBytesInPlace);
    file.OpenForWriting();
    file.Check();
  } catch (const std::exception& e) {
    // The failed entry is dropped, so no later Write finds it.
    files_.erase(*name);
    throw EOutputFailed(*name, e);
  }
}

void StudyOutputs::Write(const std::string& name, std::string_view bytes) {
  const auto found = files_.find(name);
  if (found == files_.end()) return;
  // A failure here is kept as a message, not thrown; the entry is erased below in either case.
  Attempt(name, [&] {
    TextFile& file = found->second;
    file.WriteText(bytes);
    file.Close();
    file.Check();
  });
  files_.erase(found);  // its temporary file or former content goes at once
}

void StudyOutputs::Attempt(const std::string& name, const std::function<void()>& write) {
  try {
    write();
  } catch (const std::exception& e) {
    failures_.push_back(EOutputFailed(name, e).what());
  }
}

bool ReportFailures(const StudyOutputs& outputs) {
  for (const std::string& failure : outputs.Failures())
    Print(stderr, "lumaq-batch: " + failure + "\n");
  // True when at least one output failed.
  return !outputs.Failures().empty();
}

}  // namespace lumaq
