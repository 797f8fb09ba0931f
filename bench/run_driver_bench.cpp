// Whole presses of Run through MemorySurface, as the window makes them.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_table.h"
#include "model/run_driver.h"

namespace lumaq {
namespace {

// 1,000 trials of 100 years from 4,000 females (10 % deaths, 25 % births). The population
// grows by about 12 % a year, so most trials end on passing 1,000,000 females.
void BM_Run(benchmark::State& state) {
  ModelState m;
  MemorySurface ui;
  bench::StartFromTable(m, ui, bench::EvenClasses(4000));
  ui.SetText(Control::NofTrialsBox, "1000");
  ui.SetText(Control::Runsbox, "100");
  std::uint32_t seed = 1;
  for (auto _ : state) StartBtnClick(m, ui, [&] { return seed++; });
}
BENCHMARK(BM_Run)->Unit(benchmark::kMillisecond)->UseRealTime();

// One trial of one year from 2,147,483,647 females, the largest start the model takes: about
// four billion draws, split over both cores.
void BM_RunNearLimit(benchmark::State& state) {
  ModelState m;
  MemorySurface ui;
  ui.SetText(Control::NofTrialsBox, "1");
  ui.SetText(Control::Runsbox, "1");
  for (auto _ : state) {
    // The run writes ">10k " into the table, so the table is entered again each time.
    state.PauseTiming();
    bench::StartFromTable(m, ui, bench::EvenClasses(2'147'483'647));
    state.ResumeTiming();
    StartBtnClick(m, ui, [] { return 777u; });
  }
}
BENCHMARK(BM_RunNearLimit)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lumaq
