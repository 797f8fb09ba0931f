// One class's survivors, drawn one by one and counted many at a time (draws per second).
#include <benchmark/benchmark.h>

#include <cstdint>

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

void BM_ClassFast(benchmark::State& state) {
  const auto females = static_cast<std::int32_t>(state.range(0));
  std::uint32_t seed = 12345;
  for (auto _ : state) benchmark::DoNotOptimize(CountSurvivors(seed, females, kRisk));
  state.SetItemsProcessed(state.iterations() * females);
}
// 1 << 24 is above the size that splits a class over two threads.
BENCHMARK(BM_ClassFast)->Arg(64)->Arg(4096)->Arg(1 << 20)->Arg(1 << 24)->UseRealTime();

void BM_ClassPortable(benchmark::State& state) {
  const auto draws = static_cast<std::uint32_t>(state.range(0));
  const std::uint32_t threshold = DrawThreshold(kRisk);
  std::uint32_t seed = 12345;
  for (auto _ : state)
    benchmark::DoNotOptimize(seed = CountAtOrAbovePortable(seed, draws, threshold));
  state.SetItemsProcessed(state.iterations() * draws);
}
BENCHMARK(BM_ClassPortable)->Arg(1 << 20);

}  // namespace
}  // namespace lumaq
