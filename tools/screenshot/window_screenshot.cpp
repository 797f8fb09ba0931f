// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the main window's controls off-screen into a PNG file for the README: the parameter file
// loaded as `lumaq FILE.lmq` loads it, then one press of Run with the given years and trials and a
// fixed seed, so the picture is the same on every machine with the same fonts.
//   QT_QPA_PLATFORM=offscreen lumaq_screenshot OUT.png FILE.lmq YEARS TRIALS
#include <QImage>
#include <QLineEdit>
#include <QPixmap>

#include <clocale>
#include <cstdio>

#include "model/extended.h"
#include "ui/error_box.h"
#include "ui/lumaq_application.h"
#include "ui/main_window.h"

int main(int argc, char* argv[]) {
  lumaq::InitFloatingPoint();
  lumaq::LumaqApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  if (argc != 5) {
    std::fputs("usage: lumaq_screenshot OUT.png FILE.lmq YEARS TRIALS\n", stderr);
    return 2;
  }
  lumaq::SetErrorBoxShower([](const QString&, const QString& text) {
    std::fprintf(stderr, "lumaq_screenshot: %s\n", text.toLocal8Bit().constData());
  });
  lumaq::TMf mf;
  mf.SetClock([] { return 20261217u; });
  mf.show();
  mf.LoadFile(QString::fromLocal8Bit(argv[2]));
  mf.findChild<QLineEdit*>("Runsbox")->setText(QString::fromLocal8Bit(argv[3]));
  mf.findChild<QLineEdit*>("NofTrialsBox")->setText(QString::fromLocal8Bit(argv[4]));
  lumaq::RunHandler([&mf] { mf.StartBtnClick(); });
  if (lumaq::FailuresShown() != 0) return 1;
  if (!mf.findChild<QWidget*>("Client")->grab().toImage().save(QString::fromLocal8Bit(argv[1]),
                                                               "PNG")) {
    std::fprintf(stderr, "lumaq_screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
