// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Opens lumaq-batch's drawing module (charts/drawing.h) when a chart or report is asked for, so
// that Qt and its libraries are loaded by those runs alone. The module is looked for beside the
// program (the build tree), then in the library folder the program is installed with.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "charts/drawing.h"

namespace lumaq {

// The module cannot be used; what() names the file and says why.
struct EDrawingUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The files the module is looked for in, in order, for a program in `program_folder`.
std::vector<std::string> DrawingModulePaths(const std::string& program_folder);

class DrawingModule {
 public:
  // Opens the first of DrawingModulePaths that exists, for the running program; throws
  // EDrawingUnavailable when none does, or when that one cannot be loaded or is not of this
  // program's build. Numbers are drawn with the decimal separator set now.
  DrawingModule();

  const Drawing& Calls() const { return *drawing_; }

 private:
  struct Closer {
    void operator()(void* handle) const;
  };
  std::unique_ptr<void, Closer> handle_;
  const Drawing* drawing_ = nullptr;
};

}  // namespace lumaq
