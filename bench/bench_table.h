// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter tables the benchmarks start from, entered through the table as a user would.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <thread>

#include "model/draw_count.h"
#include "model/draw_count_worker.h"
#include "model/memory_surface.h"
#include "model/model_state.h"
#include "model/number_text.h"
#include "model/reset.h"

namespace lumaq::bench {

// Natural mortality 10 % and births 25 % in classes 0 to 14, no added mortality, and the given
// females per class; then the reset that reads the table.
inline void StartFromTable(ModelState& m, MemorySurface& ui,
                           const std::array<std::int32_t, kAgeClasses>& females) {
  InitTable(ui);
  for (int c = 1; c <= 15; ++c) {
    ui.SetCell(c, 1, "10");
    ui.SetCell(c, 3, "25");
  }
  for (int c = 1; c <= 16; ++c) ui.SetCell(c, 4, FormatInteger(females[c - 1]));
  ResetFromTable(m, ui);
}

// `total` females spread as evenly as whole numbers allow, the remainder in the oldest classes.
inline std::array<std::int32_t, kAgeClasses> EvenClasses(std::int32_t total) {
  std::array<std::int32_t, kAgeClasses> females;
  for (int a = 0; a < kAgeClasses; ++a)
    females[a] = total / kAgeClasses + (a >= kAgeClasses - total % kAgeClasses ? 1 : 0);
  return females;
}

// Labels the benchmark with the counter the program chose and the processors it may use.
inline void LabelCounter(benchmark::State& state) {
  state.SetLabel(std::string(CounterName(BestCounter())) + " counter, " +
                 (DrawWorker::Shared() ? "2 threads" : "1 thread") + " on " +
                 std::to_string(std::thread::hardware_concurrency()) + " cores");
}

}  // namespace lumaq::bench
