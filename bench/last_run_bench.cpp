// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the charts window's record costs a run: the same press with and without the observer
// that keeps every year's totals and classes. A small population makes a year cheap, so the
// record's share shows most.
#include <benchmark/benchmark.h>

#include "bench_table.h"
#include "model/run_driver.h"
#include "study/last_run.h"

namespace lumaq {
namespace {

// 1,000 trials of 20 years from 64 females, seed 5.
void RunSmallPress(benchmark::State& state, bool recorded) {
  ModelState m;
  MemorySurface ui;
  bench::StartFromTable(m, ui, bench::EvenClasses(64));
  ui.SetText(Control::NofTrialsBox, "1000");
  ui.SetText(Control::Runsbox, "20");
  LastRunRecorder last;
  bench::LabelCounter(state);
  for (auto _ : state)
    StartBtnClick(
        m, ui, [] { return 5u; }, recorded ? &last : nullptr);
}

void BM_RunSmallPress(benchmark::State& state) { RunSmallPress(state, false); }
BENCHMARK(BM_RunSmallPress)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RunSmallPressForTheCharts(benchmark::State& state) { RunSmallPress(state, true); }
BENCHMARK(BM_RunSmallPressForTheCharts)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace lumaq
