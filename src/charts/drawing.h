// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What lumaq-batch asks of its drawing module: the charts and reports, built as a library of
// their own that the program opens only when one is asked for, so that every other run starts
// without loading Qt. Plain C++, no Qt: the program includes it without Qt's headers.
#pragma once

#include <string>
#include <vector>

#include "charts/study_pictures.h"

namespace lumaq {

// The drawing calls. Each starts Qt on the off-screen platform for its own length, then draws
// and writes as the function of study_pictures.h it is named for.
class Drawing {
 public:
  virtual void StudyPictures(const PictureRequest& request, const RunSummary& run,
                             const RunRecorder& recorder, const PictureWriter& write,
                             const LastRun* last) const = 0;
  virtual void SweepPictures(const SweepPictureRequest& request, const RunSummary& first,
                             const std::vector<std::string>& names,
                             const std::vector<SweepRow>& rows,
                             const PictureWriter& write) const = 0;
  virtual void TolerableReport(const std::string& path, const RunSummary& shared,
                               const TableTexts& table,
                               const std::vector<std::string>& command_line,
                               const TolerableRequest& request, const TolerableAnswer& answer,
                               const PictureWriter& write) const = 0;

 protected:
  ~Drawing() = default;
};

// The module's one exported function, `extern "C" const Drawing* lumaq_drawing(const char*
// version, char decimal_separator)`: the calls when the module was built as `version` (the
// types passed are the program's own, so only its own build fits), otherwise nullptr. Numbers
// are written with `decimal_separator`, as the program writes them.
inline constexpr char kDrawingEntry[] = "lumaq_drawing";
using DrawingEntry = const Drawing* (*)(const char* version, char decimal_separator);

// The module's file name, found beside the program in the build and in the library folder
// once installed.
inline constexpr char kDrawingModuleName[] = "lumaq-drawing.so";

}  // namespace lumaq
