// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The model's variables: one instance lives as long as the window (or the headless runner)
// and every procedure of the model receives it.
#pragma once

#include <array>
#include <cstdint>

namespace lumaq {

inline constexpr int kAgeClasses = 16;  // ages 0 to 15; class 15 always dies
// A trial ends with the year its total passes this.
inline constexpr std::int64_t kPopulationCap = 1'000'000;

struct ModelState {
  std::int32_t Year = 0;    // year counter shown in cell (0, 4)
  std::int32_t Years = 0;   // years per trial, read when Run is pressed
  std::int32_t Trials = 0;  // number of trials, read when Run is pressed
  // Growth values the mean and variance are taken over. 64 bits: several trials count
  // Trials * Years values, which can pass the 32-bit range (or wrap to 0) in a quick run.
  std::int64_t StatCount = 0;
  std::int32_t Extinctions = 0;  // simulated years that ended with no females
  std::int32_t OldTotal = 0;     // females at the start of the latest year
  // Females at the end of the latest year. 64 bits: a year may end with more females than a
  // 32-bit total holds (up to twice the start), which is shown as "> 1m " and ends the trial.
  std::int64_t NewTotal = 0;
  std::int32_t StartTotal = 0;  // females read from the table at the latest reset
  float GrowthSum = 0;          // sum of the yearly growth percentages
  float GrowthSumSq = 0;        // sum of their squares
  // Slot a holds age class a; slot 16 takes the survivors of class 15 during a year and is
  // always 0 afterwards.
  std::array<std::int32_t, kAgeClasses + 1> Pop{};
  std::array<std::int32_t, kAgeClasses> StartPop{};
  std::array<std::int32_t, kAgeClasses> DeathRisk{};  // per mille, combined
  // Slot k (1 to 15): per-mille chance of a calf for a survivor of class k - 1; slot 0 unused,
  // slot 16 always 0.
  std::array<std::int32_t, kAgeClasses + 1> BirthChance{};
  std::array<float, kAgeClasses> NaturalMort{};  // fractions; slot 15 is 1.0
  std::array<float, kAgeClasses> AddedMort{};    // fractions; slot 15 is 1.0
  std::uint32_t GeneratorSeed = 0;               // state of the random generator
  // Pop and Year are where a press of one trial left them when it ended: the next press of
  // one trial steps on from that trial. A reset and the years of any later press clear it.
  bool SteppingOn = false;
};

}  // namespace lumaq
