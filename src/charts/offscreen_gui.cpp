#include "charts/offscreen_gui.h"

#include <QApplication>

namespace lumaq {

namespace {
char kProgram[] = "lumaq-batch";
char kPlatformOption[] = "-platform";
char kOffscreen[] = "offscreen";
}  // namespace

OffscreenGui::OffscreenGui() : argv_{kProgram, kPlatformOption, kOffscreen, nullptr} {
  if (!QCoreApplication::instance()) app_ = std::make_unique<QApplication>(argc_, argv_);
}

OffscreenGui::~OffscreenGui() = default;

}  // namespace lumaq
