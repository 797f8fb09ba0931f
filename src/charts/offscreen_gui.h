// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt application that drawing needs, on the off-screen platform, so lumaq-batch draws with
// no display. Made only when a chart or report is asked for, which keeps other runs quick.
#pragma once

#include <QtGlobal>
#include <memory>

class QApplication;

namespace lumaq {

class OffscreenGui {
 public:
  // Creates a QApplication on the "offscreen" platform unless one exists already, and keeps
  // Qt's notices off standard error while it lives.
  OffscreenGui();
  ~OffscreenGui();
  OffscreenGui(const OffscreenGui&) = delete;
  OffscreenGui& operator=(const OffscreenGui&) = delete;

 private:
  int argc_ = 3;
  char* argv_[4];
  std::unique_ptr<QApplication> app_;
  QtMessageHandler former_handler_ = nullptr;
};

}  // namespace lumaq
