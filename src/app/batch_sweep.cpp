// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/batch_sweep.h"

#include <sched.h>  // sched_getaffinity

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "app/batch_run.h"
#include "lumaq_version.h"
#include "model/extended.h"
#include "model/failure_text.h"
#include "study/environment_years.h"
#include "study/leslie_analysis.h"
#include "study/observer_list.h"
#include "study/risk_statistics.h"
#include "study/run_recorder.h"
#include "study/summary_json.h"

namespace lumaq {

namespace {

// Passes a stop on to a scenario's presses and notes whether it cut one short.
class ScenarioStop : public RunObserver {
 public:
  explicit ScenarioStop(RunObserver* stop) : stop_(stop) {}
  void Poll() override {
    if (stop_ != nullptr) stop_->Poll();
  }
  bool StopRequested() override { return stop_ != nullptr && stop_->StopRequested(); }
  void PressStopped(std::int32_t, std::int32_t) override { cut_ = true; }
  bool Cut() const { return cut_; }

 private:
  RunObserver* stop_;
  bool cut_ = false;
};

// The scenario's result; nothing when a stop cut it short.
std::optional<ScenarioResult> RunScenario(const BatchOptions& options, std::size_t scenario,
                                          const ModelState& loaded, const MemorySurface& loaded_ui,
                                          RunObserver* stop) {
  ModelState m = loaded;
  MemorySurface ui = loaded_ui;
  ScenarioResult result;
  result.scenario = scenario;
  const std::vector<TableSetting> settings = options.sweep.Scenario(scenario);
  for (const TableSetting& setting : settings) {
    ApplySetting(setting, m, ui);
    result.values.push_back(setting.text);
  }
  // The command's good and bad years with the scenario's own; the years themselves follow the
  // seed alone, so every scenario lives through the same ones.
  const Environment scenario_environment = EnvironmentWith(options.environment, settings);
  result.analysis = AnalyzeLifeRates(LifeRatesOf(m));
  RunRecorder recorder(options.threshold, 0);  // outcomes only, no totals of whole trials
  recorder.SetRiskThresholds(options.thresholds);
  recorder.SetDecline(options.decline);
  std::optional<EnvironmentYears> environment;
  if (scenario_environment.Active()) environment.emplace(scenario_environment);
  ScenarioStop scenario_stop(stop);
  ObserverList observers;
  observers.Add(&recorder);
  observers.Add(&scenario_stop);
  if (!PressForBatch(options, m, ui, &observers, environment ? &*environment : nullptr) ||
      scenario_stop.Cut())
    return std::nullopt;
  result.summary = SummarizeRun(recorder, kVersion, ParameterFilePath(options));
  if (environment) result.summary.environment = scenario_environment;
  // The curves by year go only into the summary: without one, a scenario keeps a few numbers.
  if (!options.summary)
    for (PressSummary& press : result.summary.presses) {
      press.extinct_by_year = {};
      if (press.quasi_extinction) press.quasi_extinction->by_year = {};
    }
  return result;
}

std::string Describe(const BatchOptions& options, std::size_t scenario) {
  std::string out = "scenario " + std::to_string(scenario) + " (";
  const auto settings = options.sweep.Scenario(scenario);
  for (std::size_t p = 0; p < settings.size(); ++p)
    out += (p ? ", " : "") + settings[p].cells.name + "=" + settings[p].text;
  return out + ")";
}

}  // namespace

void CheckScenarioVariation(const BatchOptions& options, const ModelState& loaded,
                            const MemorySurface& loaded_ui) {
  bool varied = !options.environment.vary.empty();
  for (const auto& values : options.sweep.parameters)
    varied = varied || values.front().cells.kind == SettingKind::kVary;
  if (!varied) return;
  for (std::size_t s = 1; s <= options.sweep.ScenarioCount(); ++s) {
    if (options.scenario && s != *options.scenario) continue;
    ModelState m = loaded;
    MemorySurface ui = loaded_ui;
    const std::vector<TableSetting> settings = options.sweep.Scenario(s);
    for (const TableSetting& setting : settings) ApplySetting(setting, m, ui);
    try {
      VariedCells(EnvironmentWith(options.environment, settings), m);
    } catch (const EImpossibleVariation& e) {
      throw EImpossibleVariation(Describe(options, s) + ": " + e.what());
    }
  }
}

unsigned DefaultJobs() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

std::vector<ScenarioResult> RunSweep(const BatchOptions& options, const ModelState& loaded,
                                     const MemorySurface& loaded_ui, unsigned jobs,
                                     const SweepProgress& progress, RunObserver* stop) {
  std::vector<std::size_t> scenarios;
  if (options.scenario) {
    scenarios.push_back(*options.scenario);
  } else {
    for (std::size_t s = 1; s <= options.sweep.ScenarioCount(); ++s) scenarios.push_back(s);
  }
  std::vector<std::optional<ScenarioResult>> results(scenarios.size());
  std::vector<std::string> failures(scenarios.size());
  std::atomic<std::size_t> next = 0;
  std::size_t done = 0;
  std::mutex progress_mutex;
  const auto work = [&] {
    // The x87 control word belongs to the thread: set it up as the program does at start.
    InitFloatingPoint();
    for (std::size_t i; (i = next++) < scenarios.size();) {
      try {
        results[i] = RunScenario(options, scenarios[i], loaded, loaded_ui, stop);
      } catch (const std::exception& e) {
        failures[i] = ErrorBoxText(FailureMessage(e));
        next = scenarios.size();  // start no more
      }
      if (stop != nullptr && stop->StopRequested()) next = scenarios.size();
      if (progress) {
        const std::lock_guard lock(progress_mutex);
        progress(++done, scenarios.size());
      }
    }
  };
  const std::size_t threads = std::min<std::size_t>(std::max(1u, jobs), scenarios.size());
  {
    std::vector<std::jthread> workers;
    for (std::size_t t = 1; t < threads; ++t) {
      // Where the system gives fewer threads than asked, the scenarios run on those it gave.
      try {
        workers.emplace_back(work);
      } catch (const std::system_error&) {
        break;
      }
    }
    work();  // this thread is one of them
  }
  std::vector<ScenarioResult> out;
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    if (!failures[i].empty())
      throw EScenarioFailed(Describe(options, scenarios[i]) + ": " + failures[i]);
    // Scenarios are handed out in order, so every one before a failed one has run: the first
    // failure in scenario order is found whatever the number of jobs. Only a stop leaves some
    // without a result.
    if (results[i]) out.push_back(std::move(*results[i]));
  }
  return out;
}

}  // namespace lumaq
