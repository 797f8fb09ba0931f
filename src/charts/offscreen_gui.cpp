// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/offscreen_gui.h"

#include <QApplication>
#include <cstdio>

namespace lumaq {

namespace {
char kProgram[] = "lumaq-batch";
char kPlatformOption[] = "-platform";
char kOffscreen[] = "offscreen";

// Qt's own notices (a missing runtime folder, font fallbacks) say nothing to the user of a
// command-line program; its critical and fatal messages still reach standard error.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "lumaq-batch: %s\n", message.toLocal8Bit().constData());
}

}  // namespace

OffscreenGui::OffscreenGui() : argv_{kProgram, kPlatformOption, kOffscreen, nullptr} {
  if (QCoreApplication::instance()) return;
  former_handler_ = qInstallMessageHandler(QuietMessages);
  app_ = std::make_unique<QApplication>(argc_, argv_);
}

OffscreenGui::~OffscreenGui() {
  if (!app_) return;
  app_.reset();
  qInstallMessageHandler(former_handler_);
}

}  // namespace lumaq
