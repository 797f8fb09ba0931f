// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whole presses of Run through MemorySurface, as the window makes them: with the program's own
// draws, and with the per-female loops for comparison.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_table.h"
#include "draw_reference.h"
#include "model/run_driver.h"
#include "model/yearly_step.h"

namespace lumaq {
namespace {

// `trials` trials of 100 years from 4,000 females (10 % deaths, 25 % births), seed 1. The
// population grows by about 12 % a year, so most trials end on passing 1,000,000 females.
void RunPress(benchmark::State& state, const char* trials, const YearDraws* draws) {
  ModelState m;
  MemorySurface ui;
  bench::StartFromTable(m, ui, bench::EvenClasses(4000));
  ui.SetText(Control::NofTrialsBox, trials);
  ui.SetText(Control::Runsbox, "100");
  bench::LabelCounter(state);
  for (auto _ : state)
    StartBtnClick(
        m, ui, [] { return 1u; }, nullptr, draws);
}

const YearDraws kPerFemale{reference::MortalityAndAgeing, reference::Births};

void BM_RunReference(benchmark::State& state) { RunPress(state, "100", &kPerFemale); }
BENCHMARK(BM_RunReference)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_Run(benchmark::State& state) { RunPress(state, "100", nullptr); }
BENCHMARK(BM_Run)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_Run1000(benchmark::State& state) { RunPress(state, "1000", nullptr); }
BENCHMARK(BM_Run1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// One trial of one year from 2,147,483,647 females, the largest start the model takes: about
// four billion draws, split over both cores.
void BM_RunNearLimit(benchmark::State& state) {
  ModelState m;
  MemorySurface ui;
  ui.SetText(Control::NofTrialsBox, "1");
  ui.SetText(Control::Runsbox, "1");
  bench::LabelCounter(state);
  for (auto _ : state) {
    // The run writes ">10k " into the table, so the table is entered again each time.
    state.PauseTiming();
    bench::StartFromTable(m, ui, bench::EvenClasses(2'147'483'647));
    state.ResumeTiming();
    StartBtnClick(m, ui, [] { return 777u; });
  }
}
BENCHMARK(BM_RunNearLimit)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// One trial of one year from 16 females: what a press costs beyond its draws, as shipped and
// with the per-female loops. The two must cost about the same: no thread starts for so small
// a run.
void RunTiny(benchmark::State& state, const YearDraws* draws) {
  ModelState m;
  MemorySurface ui;
  ui.SetText(Control::NofTrialsBox, "1");
  ui.SetText(Control::Runsbox, "1");
  bench::StartFromTable(m, ui, bench::EvenClasses(16));
  for (auto _ : state) {
    RestoreStartPop(m, ui);
    StartBtnClick(
        m, ui, [] { return 777u; }, nullptr, draws);
  }
}

void BM_RunTinyReference(benchmark::State& state) { RunTiny(state, &kPerFemale); }
BENCHMARK(BM_RunTinyReference)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_RunTiny(benchmark::State& state) { RunTiny(state, nullptr); }
BENCHMARK(BM_RunTiny)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
}  // namespace lumaq
