// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main of the chart tests: the off-screen application that drawing needs, a fixed
// floating-point environment and the C locale.
#include <gtest/gtest.h>

#include <clocale>

#include "charts/offscreen_gui.h"
#include "model/extended.h"

int main(int argc, char** argv) {
  lumaq::InitFloatingPoint();
  lumaq::OffscreenGui gui;
  std::setlocale(LC_ALL, "C");
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
