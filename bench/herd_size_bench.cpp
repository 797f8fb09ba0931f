// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whole presses of small and mid-size herds, as shipped and with the per-female loops: where a
// year's fixed cost weighs as much as its draws, and where the second core may or may not pay.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_table.h"
#include "draw_reference.h"
#include "model/population_draws.h"
#include "model/reset.h"
#include "model/run_driver.h"
#include "model/yearly_step.h"
#include "params/param_commands.h"

namespace lumaq {
namespace {

const YearDraws kPerFemale{reference::MortalityAndAgeing, reference::Births};

// The shipped example, an endangered herd of 54 females: 1,000 trials × 100 years, seed 2024.
void RunSmallHerd(benchmark::State& state, const YearDraws* draws) {
  ModelState m;
  MemorySurface ui;
  InitTable(ui);
  ResetFromTable(m, ui);
  ui.ScriptDialog(FileDialog::OpenLumaqFileDialog, LUMAQ_SOURCE_DIR "/examples/declining_herd.lmq");
  LoadBtnClick(m, ui);
  ui.SetText(Control::NofTrialsBox, "1000");
  ui.SetText(Control::Runsbox, "100");
  bench::LabelCounter(state);
  for (auto _ : state)
    StartBtnClick(
        m, ui, [] { return 2024u; }, nullptr, draws);
}

void BM_RunSmallHerdReference(benchmark::State& state) { RunSmallHerd(state, &kPerFemale); }
BENCHMARK(BM_RunSmallHerdReference)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_RunSmallHerd(benchmark::State& state) { RunSmallHerd(state, nullptr); }
BENCHMARK(BM_RunSmallHerd)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// A herd holding steady near 6,400 females (20 % deaths, 25 % births a year in classes 0 to
// 14), about 11,500 draws a year: 100 trials × 100 years, seed 1. The CPU column is the
// process's processor time, both threads together.
void RunMidHerd(benchmark::State& state, const YearDraws* draws) {
  ModelState m;
  MemorySurface ui;
  bench::StartFromTable(m, ui, bench::EvenClasses(6400));
  for (int c = 1; c <= 15; ++c) ui.SetCell(c, 1, "20");
  ResetFromTable(m, ui);
  ui.SetText(Control::NofTrialsBox, "100");
  ui.SetText(Control::Runsbox, "100");
  bench::LabelCounter(state);
  for (auto _ : state)
    StartBtnClick(
        m, ui, [] { return 1u; }, nullptr, draws);
}

void BM_RunMidHerdReference(benchmark::State& state) { RunMidHerd(state, &kPerFemale); }
BENCHMARK(BM_RunMidHerdReference)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_RunMidHerd(benchmark::State& state) { RunMidHerd(state, nullptr); }
BENCHMARK(BM_RunMidHerd)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Years of a steady herd of the given size, counted ahead from a given number of draws on or
// never (0): 20 trials of 100 years, the real time and the processor time of both threads. The
// size from which counting ahead pays (kAheadDraws) is read from these.
void BM_SteadyAheadFrom(benchmark::State& state) {
  ModelState m;
  MemorySurface ui;
  bench::StartFromTable(m, ui, bench::EvenClasses(static_cast<std::int32_t>(state.range(0))));
  for (int c = 1; c <= 15; ++c) ui.SetCell(c, 1, "20");
  ResetFromTable(m, ui);
  const std::uint64_t from =
      state.range(1) ? static_cast<std::uint64_t>(state.range(1)) : ~std::uint64_t{0};
  bench::LabelCounter(state);
  for (auto _ : state) {
    DeathsAhead ahead(from);
    for (int trial = 0; trial < 20; ++trial) {
      RestoreStartPop(m, ui);
      m.GeneratorSeed = 12345u + static_cast<std::uint32_t>(trial);
      for (int year = 1; year <= 100; ++year) {
        ahead.SetMoreYears(year < 100);
        if (YearlyStep(m, ui, ahead)) break;
      }
    }
  }
}
BENCHMARK(BM_SteadyAheadFrom)
    ->ArgsProduct({{1600, 3200, 6400, 12800, 25600, 51200}, {0, 4096}})
    ->ArgNames({"females", "ahead_from"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
}  // namespace lumaq
