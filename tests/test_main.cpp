// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every GoogleTest target: a fixed floating-point environment and locale, so a
// machine's settings can't leak into the expected texts.
#include <gtest/gtest.h>

#include <clocale>

#include "model/extended.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  lumaq::InitFloatingPoint();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
