// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The scenarios of a sweep, run side by side: each is a model of its own (state and surface
// copied from the loaded one), so they share nothing while they run, and each gets the same
// seeds (common random numbers: scenarios differ by the swept parameter alone).
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <vector>

#include "app/batch_options.h"
#include "model/memory_surface.h"
#include "model/model_state.h"
#include "model/run_observer.h"
#include "study/sweep_summary.h"

namespace lumaq {

// A scenario failed; what() names it and gives the message of the error box.
struct EScenarioFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Called after each scenario with the number done and the number to do; from any thread, one
// call at a time.
using SweepProgress = std::function<void(std::size_t done, std::size_t count)>;

// Runs options.scenario, or every scenario of options.sweep, from the model as LoadForBatch
// left it: types the scenario's values into the table (each with the reset of an edit),
// analyses the table and presses Run as PressForBatch does, recording the presses. `jobs`
// scenarios run at once, each on a thread of its own (fewer where the system gives fewer); the
// results, in scenario order, are the same whatever `jobs`. Throws EScenarioFailed for the
// first failing scenario in scenario order. When `stop` asks to stop (asked from every
// thread), the scenarios under way end after their year and are left out with those not
// started: the results are those of the scenarios that ran to their end.
std::vector<ScenarioResult> RunSweep(const BatchOptions& options, const ModelState& loaded,
                                     const MemorySurface& loaded_ui, unsigned jobs,
                                     const SweepProgress& progress = nullptr,
                                     RunObserver* stop = nullptr);

// Checks that the variation of options.environment suits every scenario's table (or only
// options.scenario's). Throws EImpossibleVariation naming the scenario, and whatever typing
// the scenario's values into the table throws.
void CheckScenarioVariation(const BatchOptions& options, const ModelState& loaded,
                            const MemorySurface& loaded_ui);

// The number of scenarios to run at once by default: the cores this process may use.
unsigned DefaultJobs();

}  // namespace lumaq
