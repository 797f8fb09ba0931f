// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every Qt Test target of the windows: the program's application object (with its
// catch-all and focus rules), a fixed floating-point environment and the C locale.
#pragma once

#include <QTest>

#include <clocale>

#include "model/extended.h"
#include "ui/lumaq_application.h"

#define LUMAQ_QTEST_MAIN(TestClass)          \
  int main(int argc, char** argv) {          \
    lumaq::InitFloatingPoint();              \
    lumaq::LumaqApplication app(argc, argv); \
    std::setlocale(LC_ALL, "C");             \
    TestClass test;                          \
    return QTest::qExec(&test, argc, argv);  \
  }
