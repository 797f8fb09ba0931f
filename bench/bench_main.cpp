// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main of lumaq_bench: the model's floating-point environment, then the benchmarks.
#include <benchmark/benchmark.h>

#include <clocale>

#include "model/extended.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  lumaq::InitFloatingPoint();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
