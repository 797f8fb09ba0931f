// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The good and bad years of a run of lumaq-batch, as given on its command line: environmental
// variation of the table's rates (--vary, --vary-correlation), catastrophes (--catastrophe)
// and a ceiling on the females (--ceiling). None of them changes the table.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/model_state.h"
#include "study/beta_distribution.h"
#include "study/table_setting.h"

namespace lumaq {

// "ROW:CLASSES=SD": the cells' yearly percentages vary with this standard deviation, in
// percentage points, around the table's. ROW is natural, added or births.
struct VaryTerm {
  TableCells cells;
  std::string sd_text;  // as given
  long double sd = 0;   // percentage points
};

// "PROB:SURVIVAL:BIRTHS": in each year, with probability PROB %, every survival chance is
// multiplied by SURVIVAL and every birth chance by BIRTHS.
struct CatastropheTerm {
  std::string text;             // as given
  long double probability = 0;  // a fraction, 0 to 1
  long double survival = 1;
  long double births = 1;
};

struct Environment {
  std::vector<VaryTerm> vary;                   // in order; a later term wins for a cell
  std::optional<std::string> correlation_text;  // --vary-correlation as given
  long double correlation = 0;                  // of the mortality and births deviates
  std::vector<CatastropheTerm> catastrophes;    // independent types, in order
  std::optional<std::int64_t> ceiling;          // females after each year at most

  // Whether anything is asked: without, a run is exactly today's.
  bool Active() const { return !vary.empty() || !catastrophes.empty() || ceiling.has_value(); }
};

// Read the terms; each throws ESettingSpec naming the problem.
VaryTerm ParseVaryTerm(std::string_view term);
CatastropheTerm ParseCatastropheTerm(std::string_view term);
long double ParseCorrelation(std::string_view text);
// K of a ceiling: a whole number from 1 to 2147483647.
std::int64_t ParseCeiling(std::string_view text);

// Adds a setting of the years (of --set, or a swept value) to `environment` as its option
// would: "vary:ROW:CLASSES=SD" as --vary ROW:CLASSES=SD after the others (so it wins for its
// cells), "catastrophe=..." as a further type, "vary-correlation=R" and "ceiling=K" in place of
// any given before. A setting of the table is left out. Throws ESettingSpec for a value its
// option refuses.
void AddToEnvironment(const TableSetting& setting, Environment& environment);
// `base` with each of the settings of the years among `settings` added, in order.
Environment EnvironmentWith(Environment base, const std::vector<TableSetting>& settings);

// The settings in one line for the charts' titles: "varied natural:0-14 SD 3, births:3-13
// SD 8, correlation -0.4; catastrophe 4 % a year (survival x 0.7, births x 0.3); ceiling 150".
std::string EnvironmentCaption(const Environment& environment);

// A cell whose yearly percentage is drawn.
struct VariedCell {
  int row = 0;           // 1 natural, 2 added, 3 births
  int age_class = 0;     // 0 to 14: class 15's rates are not used by the model
  long double mean = 0;  // the fraction the model uses after the reset
  long double sd = 0;    // a fraction
  BetaShape shape;
};

// A variation that no beta distribution can have; what() names the cell, the mean and the
// largest SD possible.
struct EImpossibleVariation : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// The cells that vary with m's rates as the means (natural and added: NaturalMort, AddedMort;
// births: BirthChance / 1000), in row and class order; an SD of 0 leaves a cell out. Throws
// EImpossibleVariation for a mean of 0 or 100 % with an SD above 0, or an SD at or above the
// limit of the mean.
std::vector<VariedCell> VariedCells(const Environment& environment, const ModelState& m);

// The name of a table row of the rates: "natural", "added", "births".
const char* RateRowName(int row);

}  // namespace lumaq
