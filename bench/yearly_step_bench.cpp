// One simulated year of 1,000,000 females (10 % deaths, 25 % births), with the per-female loops
// and with the counted draws: draws per second (items processed). The two use the same table,
// in the same run, so their ratio is the speed-up of the step.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_table.h"
#include "draw_reference.h"
#include "model/population_draws.h"
#include "model/yearly_step.h"

namespace lumaq {
namespace {

constexpr std::int32_t kFemales = 1'000'000;

// Runs the year from the same start population at every iteration and counts its draws: one
// per female of a class with a positive count, then one per survivor in slots 1 to 15.
void RunYears(benchmark::State& state, const YearDraws& draws) {
  ModelState m;
  MemorySurface ui;
  bench::StartFromTable(m, ui, bench::EvenClasses(kFemales));
  m.GeneratorSeed = 12345;
  std::int64_t total_draws = 0;
  for (auto _ : state) {
    RestoreStartPop(m, ui);
    for (int a = 0; a < kAgeClasses; ++a) total_draws += m.Pop[a] > 0 ? m.Pop[a] : 0;
    benchmark::DoNotOptimize(YearlyStep(m, ui, draws));
    for (int k = 1; k < kAgeClasses; ++k) total_draws += m.Pop[k];
  }
  state.SetItemsProcessed(total_draws);
}

void BM_YearReference(benchmark::State& state) {
  RunYears(state, YearDraws{reference::MortalityAndAgeing, reference::Births});
}
BENCHMARK(BM_YearReference)->Unit(benchmark::kMicrosecond);

void BM_YearFast(benchmark::State& state) {
  RunYears(state, YearDraws{MortalityAndAgeing, Births});
}
BENCHMARK(BM_YearFast)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumaq
