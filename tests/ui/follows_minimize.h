// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The check that a window of the program goes with the main window when that is minimized.
#pragma once

#include <QTest>
#include <QWidget>

#include "ui/main_window.h"

namespace lumaq {

// `window`, open beside the shown main window, hides when the main window is minimized and
// comes back when it is restored; closed before, it stays closed.
inline void CheckFollowsMinimize(TMf& mf, QWidget& window) {
  QVERIFY(window.isVisible());
  mf.showMinimized();
  QVERIFY(!window.isVisible());
  mf.showNormal();
  QVERIFY(window.isVisible());
  window.close();
  mf.showMinimized();
  mf.showNormal();
  QVERIFY(!window.isVisible());
}

}  // namespace lumaq
