// One simulated year of 1,000,000 females (10 % deaths, 25 % births), with the per-female loops
// and with the counted draws. The two run the same year from the same table in the same run, so
// the ratio of their times is the speed-up of the step. (A rate in draws per second would count
// the oldest class's draws, which the counted step rightly jumps over, as work done.)
#include <benchmark/benchmark.h>

#include <cstdint>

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

// One trial from 4,000 females to 1,000,000 (about 50 years), next year's deaths counted
// ahead from a given number of draws on: kAheadDraws is read from these.
void BM_TrialCountedAheadFrom(benchmark::State& state) {
  ModelState m;
  MemorySurface ui;
  bench::StartFromTable(m, ui, bench::EvenClasses(4000));
  bench::LabelCounter(state);
  DeathsAhead ahead(static_cast<std::uint64_t>(state.range(0)));
  for (auto _ : state) {
    RestoreStartPop(m, ui);
    m.GeneratorSeed = 12345;
    while (!YearlyStep(m, ui, ahead)) {
    }
  }
}
BENCHMARK(BM_TrialCountedAheadFrom)
    ->ArgName("ahead_from")
    ->Arg(1024)
    ->Arg(4096)
    ->Arg(24576)
    ->Arg(std::int64_t{1} << 40)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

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
