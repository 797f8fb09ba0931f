// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/reset.h"

#include <limits>
#include <string>

#include "model/extended.h"
#include "model/number_text.h"

namespace lumaq {

namespace {

constexpr Extended kHundredth = 0.01L;  // the extended value nearest to 0.01

// A table percentage as a fraction.
float TextFraction(const std::string& text) { return PercentFraction(ParseReal(text)); }

}  // namespace

// The percentage is rounded to a single before the scaling and the product is rounded again after
// it, so 5 becomes 0.05 with single precision, like every rate kept in the model.
float PercentFraction(Extended percent) {
  return StoreSingle(Mul(StoreSingle(percent), kHundredth));
}

// Example: natural 0.1 and added 0.2 give survival 0.9 × 0.8 = 0.72, so a risk of 280 per mille.
std::int32_t DeathRiskOf(float natural, float added, Extended survival_factor) {
  // Surviving both risks is two independent events: 70 % and 30 % give 790 per mille.
  const Extended survival = Mul(Mul(Sub(1, added), Sub(1, natural)), survival_factor);
  return RoundEven(Mul(Sub(1, survival), 1000));
}

// A percentage of 12.5 gives 125 per mille, while 0.25 gives 2.5, which rounds to even, 2.
std::int32_t BirthChanceOf(float percent, Extended factor) {
  return RoundEven(Mul(Mul(percent, factor), 10));
}

// Column c of row 0 heads age class c - 1. Cell (0, 0) is left as it is, and the population row
// gets no percent sign.
void InitTable(WindowSurface& ui) {
  for (int c = 1; c < kGridColumns; ++c) ui.SetCell(c, 0, "  " + FormatInteger(c - 1));
  for (int r = 1; r < kGridRows; ++r)
    for (int c = 1; c < kGridColumns; ++c) ui.SetCell(c, r, "0");
  for (int r = 1; r < kPopulationRow; ++r) ui.SetCell(0, r, "   %");
}

void ShowYearCounter(const ModelState& m, WindowSurface& ui) {
  ui.SetCellNumber(0, kPopulationRow, ShownNumber::YearCounter(m.Year));
}

void ReadPopulation(ModelState& m, WindowSurface& ui) {
  for (int c = 1; c < kGridColumns; ++c) m.Pop[c - 1] = ParseInteger(ui.Cell(c, kPopulationRow));
}

void SaveStartPop(ModelState& m) {
  for (int a = 0; a < kAgeClasses; ++a) m.StartPop[a] = m.Pop[a];
}

// The year counter is reset and shown, but the table is not rewritten here, so a caller that wants
// the restored population seen must call WritePopulation after it.
void RestoreStartPop(ModelState& m, WindowSurface& ui) {
  m.Year = 1;
  ShowYearCounter(m, ui);
  for (int a = 0; a < kAgeClasses; ++a) m.Pop[a] = m.StartPop[a];
}

// The oldest class gets natural and added mortality of 1, so DeathRiskOf gives it 1 - 0 × 0 = 1000
// per mille whatever its cells hold. Only columns 1 to kRateColumns are read.
void DeriveRates(ModelState& m, WindowSurface& ui) {
  constexpr int kOldest = kAgeClasses - 1;
  for (int c = 1; c <= kRateColumns; ++c) {
    m.NaturalMort[c - 1] = TextFraction(ui.Cell(c, kNaturalMortalityRow));
    m.NaturalMort[kOldest] = 1.0f;
  }
  for (int c = 1; c <= kRateColumns; ++c) {
    m.AddedMort[c - 1] = TextFraction(ui.Cell(c, kAddedMortalityRow));
    m.AddedMort[kOldest] = 1.0f;
  }
  for (int a = 0; a < kAgeClasses; ++a)
    m.DeathRisk[a] = DeathRiskOf(m.NaturalMort[a], m.AddedMort[a]);
  for (int c = 1; c <= kRateColumns; ++c) {
    m.BirthChance[c] = BirthChanceOf(StoreSingle(ParseReal(ui.Cell(c, kBirthRow))));
    m.BirthChance[kAgeClasses] = 0;
  }
}

std::int64_t TotalFemales(const ModelState& m) {
  std::int64_t total = 0;
  for (int a = 0; a < kAgeClasses; ++a) total += m.Pop[a];
  return total;
}

std::int32_t TotalFemales32(const ModelState& m) {
  const std::int64_t total = TotalFemales(m);
  if (total < std::numeric_limits<std::int32_t>::min() ||
      total > std::numeric_limits<std::int32_t>::max())
    throw ETotalOutOfRange();
  return static_cast<std::int32_t>(total);
}

// The population is read before SaveStartPop so that the saved start is what the table shows, and
// OldTotal is formed after both. A throw from TotalFemales32 leaves the sums and boxes already
// cleared.
void ResetFromTable(ModelState& m, WindowSurface& ui) {
  m.Year = 1;
  m.SteppingOn = false;
  ShowYearCounter(m, ui);
  m.GrowthSum = 0;
  m.GrowthSumSq = 0;
  m.Extinctions = 0;
  for (Control box : {Control::NewPopBox, Control::YearGrowthBox, Control::OverallGrowthBox,
                      Control::MeanAnnGrowthBox, Control::ExtinctionsBox, Control::Varbox})
    ui.SetText(box, "##");
  ReadPopulation(m, ui);
  SaveStartPop(m);
  DeriveRates(m, ui);
  ui.SetStartTag(0);
  ui.SetText(Control::TrialsRunLbl, "No trials run.");
  m.OldTotal = TotalFemales32(m);
  m.StartTotal = m.OldTotal;
  ui.SetText(Control::OldPopBox, FormatInteger(m.OldTotal));
  ui.SetTitleFile(ui.DialogFileName(FileDialog::OpenLumaqFileDialog));
}

// The file name is dropped from the title after the reset, because the edited table need not match
// the opened file any more.
void ValGridExit(ModelState& m, WindowSurface& ui) {
  ResetFromTable(m, ui);
  ui.SetTitleFile("");
}

}  // namespace lumaq
