// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One simulated year of 1,000,000 females (10 % deaths, 25 % births), with the per-female loops
// and with the counted draws. The two run the same year from the same table in the same run, so
// the ratio of their times is the speed-up of the step. (A rate in draws per second would count
// the oldest class's draws, which the counted step rightly jumps over, as work done.)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <iterator>
#include <utility>

#include "bench_table.h"
#include "draw_reference.h"
#include "model/population_draws.h"
#include "model/yearly_step.h"

namespace lumaq {
namespace {

constexpr std::int32_t kFemales = 1'000'000;

// Runs the year from the same start population and seed at every iteration.
void RunYears(benchmark::State& state, const YearDraws& draws) {
  ModelState m;
  MemorySurface ui;
  bench::StartFromTable(m, ui, bench::EvenClasses(kFemales));
  bench::LabelCounter(state);
  for (auto _ : state) {
    RestoreStartPop(m, ui);
    m.GeneratorSeed = 12345;
    benchmark::DoNotOptimize(YearlyStep(m, ui, draws));
  }
}

void BM_YearReference(benchmark::State& state) {
  RunYears(state, YearDraws{reference::MortalityAndAgeing, reference::Births});
}
BENCHMARK(BM_YearReference)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_YearFast(benchmark::State& state) {
  RunYears(state, YearDraws{MortalityAndAgeing, Births});
}
BENCHMARK(BM_YearFast)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();

// Trials from 4,000 females to 1,000,000 (about 50 years each), next year's deaths counted
// ahead from 1,024, 4,096 and 24,576 draws on, and never: kAheadDraws is read from these. The
// settings take turns within each iteration, so that a shared machine's swings fall on all
// alike; each one's mean time per trial is a counter (ms_ahead_from_1024 ...).
void BM_TrialCountedAheadFrom(benchmark::State& state) {
  ModelState m;
  MemorySurface ui;
  bench::StartFromTable(m, ui, bench::EvenClasses(4000));
  bench::LabelCounter(state);
  const std::pair<const char*, std::uint64_t> settings[] = {{"ms_ahead_from_1024", 1024},
                                                            {"ms_ahead_from_4096", 4096},
                                                            {"ms_ahead_from_24576", 24576},
                                                            {"ms_never_ahead", ~std::uint64_t{0}}};
  double seconds[std::size(settings)] = {};
  for (auto _ : state) {
    for (std::size_t i = 0; i < std::size(settings); ++i) {
      const auto start = std::chrono::steady_clock::now();
      DeathsAhead ahead(settings[i].second);
      RestoreStartPop(m, ui);
      m.GeneratorSeed = 12345;
      while (!YearlyStep(m, ui, ahead)) {
      }
      seconds[i] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
  }
  for (std::size_t i = 0; i < std::size(settings); ++i)
    state.counters[settings[i].first] = 1000 * seconds[i] / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TrialCountedAheadFrom)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->MinTime(2);

// The same year on this thread alone and split from a given number of draws on: the size
// from which splitting pays (kSplitDraws) is read from these.
CountOptions split_options;
void SplitMortality(ModelState& m) { MortalityAndAgeing(m, split_options); }
void SplitBirths(ModelState& m) { Births(m, split_options); }

void BM_YearSplitFrom(benchmark::State& state) {
  split_options = {BestCounter(), static_cast<std::uint64_t>(state.range(0))};
  ModelState m;
  MemorySurface ui;
  bench::StartFromTable(m, ui, bench::EvenClasses(static_cast<std::int32_t>(state.range(1))));
  bench::LabelCounter(state);
  for (auto _ : state) {
    RestoreStartPop(m, ui);
    m.GeneratorSeed = 12345;
    benchmark::DoNotOptimize(YearlyStep(m, ui, YearDraws{SplitMortality, SplitBirths}));
  }
}
// Never split, and always split, for years of 4,000 to 1,000,000 females (a year's deaths make
// about as many draws as there are females).
BENCHMARK(BM_YearSplitFrom)
    ->ArgNames({"split_from", "females"})
    ->ArgsProduct({{1ll << 40, 2}, {4000, 8000, 16000, 32000, 64000, 128000, 1000000}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
}  // namespace lumaq
