// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What writing the trajectory file costs a run: the same presses with and without
// --trajectories' writer, to compare within one run of the benchmarks.
#include <benchmark/benchmark.h>
#include <unistd.h>  // getpid

#include <cstdint>
#include <filesystem>
#include <string>

#include "bench_table.h"
#include "model/run_driver.h"
#include "study/trajectory_csv.h"

namespace lumaq {
namespace {

// A table whose population holds steady near its start: 20 % deaths and 25 % births a year in
// classes 0 to 14. Small populations make cheap years, the hardest case for the writer.
void StartSteady(ModelState& m, MemorySurface& ui, std::int32_t females) {
  bench::StartFromTable(m, ui, bench::EvenClasses(females));
  for (int c = 1; c <= 15; ++c) ui.SetCell(c, 1, "20");
  ResetFromTable(m, ui);
}

// 1,000 trials of 100 years; argument 0: females at the start, 1: whether the CSV is written.
void BM_RunSteady(benchmark::State& state) {
  ModelState m;
  MemorySurface ui;
  StartSteady(m, ui, static_cast<std::int32_t>(state.range(0)));
  ui.SetText(Control::NofTrialsBox, "1000");
  ui.SetText(Control::Runsbox, "100");
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("lumaq_bench_" + std::to_string(getpid()) + ".csv"))
                               .string();
  std::uint32_t seed = 1;
  for (auto _ : state) {
    if (state.range(1)) {
      TrajectoryCsvWriter writer(path);
      StartBtnClick(
          m, ui, [&] { return seed++; }, &writer);
      writer.Finish();
    } else {
      StartBtnClick(m, ui, [&] { return seed++; });
    }
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_RunSteady)
    ->ArgsProduct({{400, 4000}, {0, 1}})
    ->ArgNames({"females", "csv"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The benchmark of run_driver_bench.cpp (growing from 4,000 females) with the writer.
void BM_RunWritingTrajectories(benchmark::State& state) {
  ModelState m;
  MemorySurface ui;
  bench::StartFromTable(m, ui, bench::EvenClasses(4000));
  ui.SetText(Control::NofTrialsBox, "1000");
  ui.SetText(Control::Runsbox, "100");
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("lumaq_bench_growing_" + std::to_string(getpid()) + ".csv"))
                               .string();
  std::uint32_t seed = 1;
  for (auto _ : state) {
    TrajectoryCsvWriter writer(path);
    StartBtnClick(
        m, ui, [&] { return seed++; }, &writer);
    writer.Finish();
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_RunWritingTrajectories)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lumaq
