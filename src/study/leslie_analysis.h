// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The deterministic side of the model: the projection (Leslie) matrix of the table as the
// yearly step uses it, and what follows from it (growth rate, stable age distribution,
// reproductive values, sensitivities, the added mortality that stops growth).
//
// The census is at the start of the year: a female of class a survives the year with chance
// survival[a], moves to class a + 1 and then has a calf with chance birth[a]; the calves are
// the next year's class 0. So the matrix has survival[a] below the diagonal and
// survival[a] * birth[a] in row 0. Class 15 always dies and never gives birth.
#pragma once

#include <array>
#include <optional>

#include "model/model_state.h"

namespace lumaq {

using ClassValues = std::array<double, kAgeClasses>;

// The yearly chances of each class as fractions in 0..1.
struct LifeRates {
  ClassValues survival{};  // of living through the year; class 15: 0
  ClassValues birth{};     // of a calf for a female of the class who survived the year; class 15: 0
};

// Row i, column j: the females of class i next year per female of class j this year.
using ProjectionMatrix = std::array<std::array<double, kAgeClasses>, kAgeClasses>;

// From the per-mille DeathRisk and BirthChance that a reset derived: survival
// (1000 - DeathRisk[a]) / 1000 and birth BirthChance[a + 1] / 1000, each held to 0..1 as the
// draws hold them (a risk of 1000 or more kills all, 0 or less spares all).
LifeRates LifeRatesOf(const ModelState& m);

// The rates with an extra yearly risk `added` (a fraction) in classes 0 to 14 on top of their
// own: death = 1 - (1 - risk)(1 - added), not rounded to per mille.
LifeRates WithAddedMortality(LifeRates rates, double added);

ProjectionMatrix ProjectionMatrixOf(const LifeRates& rates);

// Per-class results, defined when the population can grow at all (lambda > 0).
struct ClassAnalysis {
  ClassValues stable_age_distribution{};  // shares of the classes in the long run, summing to 1
  ClassValues reproductive_values{};      // relative to a female of class 0 (= 1)
  // d lambda / d survival[a] and d lambda / d birth[a]; 0 for class 15, which has neither.
  ClassValues survival_sensitivity{};
  ClassValues birth_sensitivity{};
  // The same as proportional changes, (x / lambda) d lambda / d x; the survival elasticities
  // sum to 1.
  ClassValues survival_elasticity{};
  ClassValues birth_elasticity{};
};

struct LeslieAnalysis {
  ProjectionMatrix matrix{};
  double lambda = 0;        // dominant eigenvalue: the yearly growth factor in the long run
  std::optional<double> r;  // ln lambda; none when lambda is 0
  double R0 = 0;            // calves a newborn female has over her life
  std::optional<double> generation_time;  // mean age of the mothers of the stable population's
                                          // calves, in years; none when lambda is 0
  std::optional<ClassAnalysis> classes;   // none when lambda is 0
  // The extra yearly risk in classes 0 to 14 at which lambda becomes 1; none when lambda <= 1.
  std::optional<double> stopping_added_mortality;
};

// The analysis of the rates. A population in which no newborn can ever give birth (R0 = 0)
// has lambda 0 and nothing else defined.
LeslieAnalysis AnalyzeLifeRates(const LifeRates& rates);

}  // namespace lumaq
