// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A sweep of 8 scenarios with one job and with two: the scenarios are independent models, so
// on two cores two jobs should take about half the time of one.
#include <benchmark/benchmark.h>

#include <string>

#include "app/batch_sweep.h"
#include "bench_table.h"
#include "model/reset.h"

namespace lumaq {
namespace {

// 8 scenarios (added mortality 0 to 7 % in classes 0 to 14) of 1,000 trials of 100 years from
// 6,400 females, 10 % natural mortality and 14 % births (lambda 1.0001 without added
// mortality), seed 1. The populations stay far below the size from which one year's draws are
// split over both cores, so the benchmark measures the scenarios side by side alone.
void BM_Sweep8(benchmark::State& state) {
  BatchOptions options;
  options.file = "bench.lmq";
  options.years = "100";
  options.trials = "1000";
  options.seed = 1;
  options.sweep.parameters.push_back(ParseSweepValues("added:0-14=0,1,2,3,4,5,6,7"));
  ModelState m;
  MemorySurface ui;
  bench::StartFromTable(m, ui, bench::EvenClasses(6400));
  for (int c = 1; c <= 15; ++c) ui.SetCell(c, 3, "14");
  ResetFromTable(m, ui);
  const unsigned jobs = static_cast<unsigned>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(RunSweep(options, m, ui, jobs));
  state.counters["scenarios/s"] =
      benchmark::Counter(8, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Sweep8)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
}  // namespace lumaq
