// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The good and bad years of lumaq-batch's presses: each year's rates drawn around the table's,
// the catastrophes that strike and the ceiling, applied to the model through its year hook.
//
// The chance of the years comes from a generator of its own, so the per-female draws keep
// their generator and order. The rule: trial t (from 1) of a press whose seed is s starts
// SplitMix64 from s * 2^32 + t; its first four outputs seed the years' xoshiro256**, the next
// four the ceiling's. Each year of the trial then takes, in this order, the mortality deviate,
// the births deviate and one deviate per catastrophe type (all drawn whatever is varied), so
// the years depend on the seed and the trial alone: the scenarios of a sweep, which share their
// seeds, live through the same years.
//
// A varied cell's percentage is the quantile of its row's deviate under the beta distribution
// of its mean and SD, taken to the nearest 0.1 percentage point (the per mille the model draws
// with); natural and added mortality share the mortality deviate, so a bad year is bad for
// every class. With a correlation R the births use Phi(R z_m + sqrt(1 - R^2) z_b) (a Gaussian
// copula of the two normal scores); with R = 0 the births deviate as drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "model/model_state.h"
#include "model/year_hook.h"
#include "study/environment_generator.h"
#include "study/environment_settings.h"

namespace lumaq {

// The seeding rule above, in one line, for the summary and the report.
inline constexpr const char* kEnvironmentSeedRule =
    "trial t of a press seeded s: SplitMix64 from s * 2^32 + t; outputs 1-4 seed the years' "
    "xoshiro256**, outputs 5-8 the ceiling's";

// The rule in a few words, for the charts' titles.
inline constexpr const char* kEnvironmentSeedRuleShort =
    "years of trial t seeded SplitMix64(s \u00d7 2^32 + t)";

// What one year drew.
struct EnvironmentYear {
  std::int32_t press = 0;  // from 1
  std::int32_t trial = 0;
  std::int32_t year = 0;
  std::vector<std::int32_t> per_mille;  // the year's percentage x 10, per varied cell in order
  std::vector<bool> struck;             // per catastrophe type
};

class EnvironmentYears : public YearHook {
 public:
  // Sees every year drawn, when given.
  using YearSink = std::function<void(const EnvironmentYear&)>;
  explicit EnvironmentYears(Environment environment, YearSink sink = nullptr);

  // The varied cells of the latest press (valid after PressStarted).
  const std::vector<VariedCell>& Cells() const { return cells_; }

  // Throws EImpossibleVariation when a varied cell's SD does not fit its mean.
  void PressStarted(const ModelState& m) override;
  void BeforeYear(std::int32_t trial, std::int32_t year, ModelState& m) override;
  void AfterDraws(ModelState& m) override;
  bool CountDeathsAhead() const override { return !mortality_varies_; }
  void PressEnded(ModelState& m) override;

  // The generators of trial `trial` of a press seeded `seed`, by the rule above: years first.
  static std::pair<Xoshiro256StarStar, Xoshiro256StarStar> TrialGenerators(std::uint32_t seed,
                                                                           std::int32_t trial);

 private:
  Environment environment_;
  YearSink sink_;
  std::vector<VariedCell> cells_;
  // For each varied cell, the least deviates from which its per mille is 1, 2, ..., 1000: the
  // distribution function at (k - 1/2) / 1000, rounded up to a double (the deviates are
  // doubles, so a deviate reaches the double exactly when it reaches the value), and where the
  // steps of each 1/256 of the deviates begin.
  static constexpr int kBuckets = 256;
  struct Steps {
    std::vector<double> at;
    std::array<std::int32_t, kBuckets + 1> bucket{};
  };
  std::vector<Steps> steps_;
  // For each varied cell, its rate for each per mille k = 0 .. 1000 drawn, formed as the reset
  // forms it: the fraction of k / 10 % (natural, added) or the birth chance.
  std::vector<std::vector<float>> fractions_;
  std::vector<std::vector<std::int32_t>> birth_chances_;
  // For each class, the death risk for each per mille k drawn, where exactly one of its two
  // mortality cells varies (its index in cells_), so that a year without catastrophe looks the
  // risk up instead of forming it.
  std::array<int, kAgeClasses> death_cell_{};
  std::array<bool, kAgeClasses> both_vary_{};
  std::vector<std::vector<std::int32_t>> death_risks_;
  bool mortality_varies_ = false;
  std::int32_t press_ = 0;
  std::uint32_t seed_ = 0;
  Xoshiro256StarStar years_{{1, 0, 0, 0}};
  Xoshiro256StarStar ceiling_{{1, 0, 0, 0}};
  // The reset's rates, which each year starts from and the press's end puts back.
  std::array<std::int32_t, kAgeClasses> death_risk_{};
  std::array<std::int32_t, kAgeClasses + 1> birth_chance_{};
  std::array<float, kAgeClasses> natural_{}, added_{};
  EnvironmentYear year_;
};

// Removes females from m.Pop[0..15] at random, each equally likely whatever her class, until
// `ceiling` remain (nothing when no more than that are there). The draws come from `generator`.
void ThinToCeiling(ModelState& m, std::int64_t ceiling, Xoshiro256StarStar& generator);

}  // namespace lumaq
