// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The counter the program counts with: the fastest the processor has, unless the environment
// variable LUMAQ_COUNTER names one ("portable", "avx2" or "avx512"), for the tests and for users
// who want to rule the vector counters out. Every counter gives the same results.
#pragma once

#include <string>

#include "model/draw_count_lanes.h"

namespace lumaq {

inline constexpr const char* kCounterVariable = "LUMAQ_COUNTER";

struct CounterChoice {
  DrawCounter Counter = DrawCounter::Portable;
  // Empty, or why the counter named cannot be used (the fastest is then chosen); the programs
  // refuse to run with it.
  std::string Refusal;
};

// The choice for the variable's value (null or empty: not set), given the counters available.
CounterChoice ChooseCounter(const char* value, bool (*available)(DrawCounter) = CounterAvailable);

// The choice for this process's environment, made at the first call.
const CounterChoice& CounterChoiceOfEnvironment();

}  // namespace lumaq
