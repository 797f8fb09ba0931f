// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One class's survivors, drawn one by one and counted many at a time (draws per second).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_table.h"
#include "draw_reference.h"
#include "model/draw_count.h"
#include "model/draw_count_lanes.h"

namespace lumaq {
namespace {

constexpr std::int32_t kRisk = 100;

void BM_ClassReference(benchmark::State& state) {
  const auto females = static_cast<std::int32_t>(state.range(0));
  std::uint32_t seed = 12345;
  for (auto _ : state) benchmark::DoNotOptimize(reference::Survivors(seed, females, kRisk));
  state.SetItemsProcessed(state.iterations() * females);
}
BENCHMARK(BM_ClassReference)->Arg(64)->Arg(1 << 20);

// As the program counts a class: the best counter, split from kSplitDraws on.
void BM_ClassFast(benchmark::State& state) {
  const auto females = static_cast<std::int32_t>(state.range(0));
  std::uint32_t seed = 12345;
  bench::LabelCounter(state);
  for (auto _ : state) benchmark::DoNotOptimize(CountSurvivors(seed, females, kRisk));
  state.SetItemsProcessed(state.iterations() * females);
}
BENCHMARK(BM_ClassFast)
    ->Arg(64)
    ->Arg(4096)
    ->Arg(1 << 20)
    ->Arg(1 << 24)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// Each counter the processor has, on one thread.
void BM_ClassCounter(benchmark::State& state) {
  const auto counter = static_cast<DrawCounter>(state.range(0));
  if (!CounterAvailable(counter)) {
    state.SkipWithError("this processor lacks the counter");
    return;
  }
  state.SetLabel(CounterName(counter));
  const CountLoop loop = LoopOf(counter);
  const auto draws = static_cast<std::uint32_t>(state.range(1));
  const std::uint32_t threshold = DrawThreshold(kRisk);
  std::uint32_t seed = 12345;
  for (auto _ : state) benchmark::DoNotOptimize(seed = loop(seed, draws, threshold));
  state.SetItemsProcessed(state.iterations() * draws);
}
BENCHMARK(BM_ClassCounter)
    ->ArgsProduct({{static_cast<int>(DrawCounter::Portable), static_cast<int>(DrawCounter::Avx2),
                    static_cast<int>(DrawCounter::Avx512)},
                   {4096, 1 << 20}});

}  // namespace
}  // namespace lumaq
