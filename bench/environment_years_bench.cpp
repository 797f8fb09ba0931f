// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the good and bad years cost a run: the same presses (1,000 trials of 100 years from
// 4,000 females) without them, with births varied, and with every rate varied, correlated, and
// a catastrophe type, to compare as ratios within one run of the benchmarks.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>

#include "bench_table.h"
#include "model/run_driver.h"
#include "study/environment_years.h"

namespace lumaq {
namespace {

// Argument 0: 0 no hook, 1 births varied, 2 natural and births varied (correlated) and a
// catastrophe type.
void BM_RunVaried(benchmark::State& state) {
  ModelState m;
  MemorySurface ui;
  // Steady near its start: 20 % deaths and 25 % births a year in classes 0 to 14.
  bench::StartFromTable(m, ui, bench::EvenClasses(4000));
  for (int c = 1; c <= 15; ++c) ui.SetCell(c, 1, "20");
  ResetFromTable(m, ui);
  ui.SetText(Control::NofTrialsBox, "1000");
  ui.SetText(Control::Runsbox, "100");
  Environment environment;
  if (state.range(0) >= 1) environment.vary.push_back(ParseVaryTerm("births:0-14=5"));
  if (state.range(0) >= 2) {
    environment.vary.push_back(ParseVaryTerm("natural:0-14=3"));
    environment.correlation = -0.5L;
    environment.catastrophes.push_back(ParseCatastropheTerm("5:0.8:0.5"));
  }
  std::optional<EnvironmentYears> hook;
  if (environment.Active()) hook.emplace(environment);
  std::uint32_t seed = 1;
  for (auto _ : state) {
    // Every repetition from the same seeds, so each variant runs the same presses each time.
    seed = 1;
    StartBtnClick(
        m, ui, [&] { return seed++; }, nullptr, nullptr, hook ? &*hook : nullptr);
  }
  bench::LabelCounter(state);
}
BENCHMARK(BM_RunVaried)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgNames({"varied"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace lumaq
