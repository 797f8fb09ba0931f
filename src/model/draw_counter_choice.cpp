// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/draw_counter_choice.h"

#include <cstdlib>
#include <string_view>

namespace lumaq {

namespace {

struct NamedCounter {
  std::string_view Name;
  DrawCounter Counter;
};
// Matched exactly against the variable's value, so only these lowercase spellings are accepted;
// "AVX2" is refused as no such counter.
constexpr NamedCounter kNames[] = {{"portable", DrawCounter::Portable},
                                   {"avx2", DrawCounter::Avx2},
                                   {"avx512", DrawCounter::Avx512}};

// Tries AVX-512 first, then AVX2; the portable loop is the answer when neither is available.
DrawCounter Fastest(bool (*available)(DrawCounter)) {
  for (DrawCounter counter : {DrawCounter::Avx512, DrawCounter::Avx2})
    if (available(counter)) return counter;
  return DrawCounter::Portable;
}

// Joins the available names with ", ": with only portable and avx2 available, "portable, avx2".
std::string AvailableNames(bool (*available)(DrawCounter)) {
  std::string names;
  for (const NamedCounter& n : kNames)
    if (available(n.Counter)) names += (names.empty() ? "" : ", ") + std::string(n.Name);
  return names;
}

}  // namespace

CounterChoice ChooseCounter(const char* value, bool (*available)(DrawCounter)) {
  // The choice starts as the fastest counter, so even a refused setting leaves a counter to report
  // alongside its Refusal.
  CounterChoice choice{Fastest(available), {}};
  if (value == nullptr || *value == '\0') return choice;
  const std::string setting = std::string(kCounterVariable) + "=" + value;
  for (const NamedCounter& n : kNames) {
    if (n.Name != value) continue;
    if (available(n.Counter))
      choice.Counter = n.Counter;
    else
      choice.Refusal = setting + ": this processor (or this build) lacks the " +
                       CounterName(n.Counter) + " counter; it has " + AvailableNames(available);
    return choice;
  }
  choice.Refusal = setting + ": no such counter; the counters are portable, avx2 and avx512";
  return choice;
}

const CounterChoice& CounterChoiceOfEnvironment() {
  // getenv is read once, at the first call; a later change to the environment changes nothing.
  static const CounterChoice choice = ChooseCounter(std::getenv(kCounterVariable));
  return choice;
}

}  // namespace lumaq
