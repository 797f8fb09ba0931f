// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing module: the calls of drawing.h over study_pictures.h, each with Qt started on the
// off-screen platform. Only lumaq_drawing is exported; everything else the module holds (its
// copies of the charts, the study and the model) stays inside it.
#include <cstring>

#include "charts/drawing.h"
#include "charts/offscreen_gui.h"
#include "lumaq_version.h"
#include "model/decimal_separator.h"

namespace lumaq {

namespace {

class OffscreenDrawing final : public Drawing {
 public:
  void StudyPictures(const PictureRequest& request, const RunSummary& run,
                     const RunRecorder& recorder, const PictureWriter& write,
                     const LastRun* last) const override {
    OffscreenGui gui;
    WriteStudyPictures(request, run, recorder, write, last);
  }
  void SweepPictures(const SweepPictureRequest& request, const RunSummary& first,
                     const std::vector<std::string>& names, const std::vector<SweepRow>& rows,
                     const PictureWriter& write) const override {
    OffscreenGui gui;
    WriteSweepPictures(request, first, names, rows, write);
  }
  void TolerableReport(const std::string& path, const RunSummary& shared, const TableTexts& table,
                       const std::vector<std::string>& command_line,
                       const TolerableRequest& request, const TolerableAnswer& answer,
                       const PictureWriter& write) const override {
    OffscreenGui gui;
    WriteTolerableReport(path, shared, table, command_line, request, answer, write);
  }
};

}  // namespace

}  // namespace lumaq

extern "C" __attribute__((visibility("default"))) const lumaq::Drawing* lumaq_drawing(
    const char* version, char decimal_separator) {
  if (version == nullptr || std::strcmp(version, lumaq::kVersion) != 0) return nullptr;
  // The module's copy of the separator, which its number texts read.
  lumaq::SetDecimalSeparator(decimal_separator);
  static const lumaq::OffscreenDrawing drawing;
  return &drawing;
}
