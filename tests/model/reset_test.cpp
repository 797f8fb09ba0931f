// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/reset.h"

#include <gtest/gtest.h>

#include <string>

#include "model/memory_surface.h"
#include "model/number_text.h"

namespace lumaq {
namespace {

// The fixture gives each test a fresh ModelState and a MemorySurface. SetUp runs InitTable first,
// so every test starts from the heading-and-zeros table checked by
// InitTableWritesHeadingsAndZeros.
class ResetTest : public testing::Test {
 protected:
  void SetUp() override { InitTable(ui); }

  // Fills one rate row of age class `column - 1` and resets.
  void ResetWith(int column, const std::string& natural, const std::string& added,
                 const std::string& births) {
    // Rows 1, 2 and 3 of a column hold natural mortality, added mortality and births. Row 4 holds
    // the females and is left at its zeros here.
    ui.SetCell(column, 1, natural);
    ui.SetCell(column, 2, added);
    ui.SetCell(column, 3, births);
    // The reset reads the whole table, so every other column still supplies the zeros written in
    // SetUp.
    ResetFromTable(m, ui);
  }

  ModelState m;
  MemorySurface ui;
};

// Column 0 holds row labels, and columns 1 to 16 are headed with age classes 0 to 15. The year
// cell at column 0, row 4 stays empty until a reset fills it.
TEST_F(ResetTest, InitTableWritesHeadingsAndZeros) {
  EXPECT_EQ(ui.Cell(1, 0), "  0");
  EXPECT_EQ(ui.Cell(11, 0), "  10");
  EXPECT_EQ(ui.Cell(16, 0), "  15");
  EXPECT_EQ(ui.Cell(0, 0), "");
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(ui.Cell(0, r), "   %");
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 16; ++c) EXPECT_EQ(ui.Cell(c, r), "0") << c << "," << r;
  EXPECT_EQ(ui.Cell(0, 4), "");  // the reset writes the year counter
}

// Each field set here is expected to be cleared or restarted by the reset, except NewTotal, which
// is set only to show that the reset leaves it untouched.
TEST_F(ResetTest, ResetOfTheInitialTable) {
  m.Year = 7;
  m.GrowthSum = 3;
  m.GrowthSumSq = 9;
  m.Extinctions = 2;
  m.NewTotal = 55;
  ui.SetStartTag(1);
  ResetFromTable(m, ui);

  EXPECT_EQ(m.Year, 1);
  EXPECT_EQ(ui.Cell(0, 4), " 1");
  EXPECT_EQ(m.GrowthSum, 0.0f);
  EXPECT_EQ(m.GrowthSumSq, 0.0f);
  EXPECT_EQ(m.Extinctions, 0);
  for (Control box : {Control::NewPopBox, Control::YearGrowthBox, Control::OverallGrowthBox,
                      Control::MeanAnnGrowthBox, Control::ExtinctionsBox, Control::Varbox})
    EXPECT_EQ(ui.Text(box), "##") << ControlName(box);
  EXPECT_EQ(ui.Text(Control::OldPopBox), "0");
  EXPECT_EQ(ui.Text(Control::TrialsRunLbl), "No trials run.");
  EXPECT_EQ(ui.StartTag(), 0);
  EXPECT_EQ(ui.Title(), "Selkarn population growth ()");
  EXPECT_EQ(m.OldTotal, 0);
  EXPECT_EQ(m.StartTotal, 0);
  for (int a = 0; a < 15; ++a) {
    EXPECT_EQ(m.Pop[a], 0);
    EXPECT_EQ(m.DeathRisk[a], 0);
    EXPECT_EQ(m.BirthChance[a + 1], 0);
  }
  // Class 15 is fixed at a risk of 1000 per mille and mortality fractions of 1 whatever column 16
  // holds, as ColumnSixteenRatesHaveNoEffect checks.
  EXPECT_EQ(m.DeathRisk[15], 1000);
  EXPECT_EQ(m.NaturalMort[15], 1.0f);
  EXPECT_EQ(m.AddedMort[15], 1.0f);
  EXPECT_EQ(m.BirthChance[16], 0);
  // Left alone by the reset.
  EXPECT_EQ(m.NewTotal, 55);
  EXPECT_EQ(ui.Text(Control::BCfracLabel), "Added mortality as % of total mortality =");
}

// The expected risks fit 1000 * (1 - (1 - n)(1 - a)), with n and a as fractions. For example, 70
// and 30 give 1000 * (1 - 0.3 * 0.7) = 790. For 25 and 25 every step is exact, giving 437.5, and
// that tie goes to the even 438.
TEST_F(ResetTest, DeathRiskPerMille) {
  const struct {
    const char* natural;
    const char* added;
    int risk;
  } cases[] = {
      {"70", "30", 790},
      {"10", "0", 100},
      {"5", "5", 98},
      {"12.25", "0", 123},
      {"12.35", "0", 124},
      {"12.45", "0", 124},
      {"0.05", "0", 1},
      {"0.25", "0", 2},
      {"100", "0", 1000},
      {"150", "0", 1500},
      {"-10", "0", -100},
      // Exact ties in single precision go to the even neighbour.
      {"6.25", "0", 62},
      {"18.75", "0", 188},
      {"31.25", "0", 312},
      {"25", "25", 438},
      {"0", "70", 700},
      {"12.5 ", "0", 1000 + 250},  // "12.5 " reads as 125 %
  };
  // Every case resets the same fixture, overwriting column 3 each time. Column 3 is age class 2,
  // so its risk lands in DeathRisk[2].
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.natural) + " / " + c.added);
    ResetWith(3, c.natural, c.added, "0");
    EXPECT_EQ(m.DeathRisk[2], c.risk);
  }
}

// BirthChance is indexed one above the age class. Column 5 is class 4, so its chance lands in
// BirthChance[5], matching the BirthChance[a + 1] checks in ResetOfTheInitialTable.
TEST_F(ResetTest, BirthChancePerMille) {
  const struct {
    const char* births;
    int chance;
  } cases[] = {
      {"12.5", 125}, {"0.05", 1},  {"0.25", 2},   {"0.35", 3}, {"0.45", 4},
      {"1.25", 12},  {"2.05", 20}, {"100", 1000}, {"-3", -30}, {"2.5%", 250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.births);
    ResetWith(5, "0", "0", c.births);
    EXPECT_EQ(m.BirthChance[5], c.chance);
  }
}

// The fractions are compared bit for bit, so the expected values are built through the same
// single-to-extended-to-single steps instead of being written as decimals.
TEST_F(ResetTest, FractionsAreSinglesOfPercentTimesTheNearestHundredth) {
  ResetWith(1, "12.35", "0.05", "0");
  // 12.35 as a single, times the extended nearest 0.01, rounded once to single.
  const float natural = static_cast<float>(static_cast<long double>(12.35f) * 0.01L);
  const float added = static_cast<float>(static_cast<long double>(0.05f) * 0.01L);
  EXPECT_EQ(m.NaturalMort[0], natural);
  EXPECT_EQ(m.AddedMort[0], added);
}

// Column 16 is never used for class 15's rates. Even text that overflows or fails to parse there
// raises nothing and leaves the fixed values in place.
TEST_F(ResetTest, ColumnSixteenRatesHaveNoEffect) {
  ui.SetCell(16, 1, "50");
  ui.SetCell(16, 2, "1e6000");
  ui.SetCell(16, 3, "abc");
  ResetFromTable(m, ui);
  EXPECT_EQ(m.DeathRisk[15], 1000);
  EXPECT_EQ(m.NaturalMort[15], 1.0f);
  EXPECT_EQ(m.AddedMort[15], 1.0f);
  EXPECT_EQ(m.BirthChance[16], 0);
}

// The females row is read leniently. A leading signed number is kept and the rest is dropped: "12
// " gives 12, "+3" gives 3 and "1.5" gives 1. Text such as ">10k ", which WritePopulation writes,
// or "abc" gives 0.
TEST_F(ResetTest, PopulationRowReadsLeniently) {
  const char* texts[16] = {"12",  ">10k ", "-5", "12 ", "abc", "  7", "+3", "$10",
                           "1.5", "",      "0",  "0",   "0",   "0",   "0",  "100"};
  const int expected[16] = {12, 0, -5, 12, 0, 7, 3, 16, 1, 0, 0, 0, 0, 0, 0, 100};
  for (int c = 1; c <= 16; ++c) ui.SetCell(c, 4, texts[c - 1]);
  ResetFromTable(m, ui);
  int total = 0;
  for (int a = 0; a < 16; ++a) {
    EXPECT_EQ(m.Pop[a], expected[a]) << "class " << a;
    EXPECT_EQ(m.StartPop[a], expected[a]) << "class " << a;
    total += expected[a];
  }
  // Both totals sum all 16 classes, class 15 included.
  EXPECT_EQ(m.OldTotal, total);
  EXPECT_EQ(m.StartTotal, total);
  EXPECT_EQ(ui.Text(Control::OldPopBox), FormatInteger(total));
}

// The reset puts the file name from the last run of the open dialog into the title. ValGridExit
// returns it to empty parentheses.
TEST_F(ResetTest, TitleCarriesTheOpenDialogsFileNameUntilValGridExit) {
  ui.ScriptDialog(FileDialog::OpenLumaqFileDialog, "/home/ann/herd.lmq");
  ASSERT_TRUE(ui.RunDialog(FileDialog::OpenLumaqFileDialog));
  ResetFromTable(m, ui);
  EXPECT_EQ(ui.Title(), "Selkarn population growth (/home/ann/herd.lmq)");
  ValGridExit(m, ui);
  EXPECT_EQ(ui.Title(), "Selkarn population growth ()");
}

// A fault stops the reset where it arises: what came before stays, nothing after runs.
struct FaultCase {
  // Used as the suffix of the instantiated test name.
  const char* name;
  int column, row;
  const char* text;
  bool overflow;  // EOverflow, else EInvalidOp
};

// Reusing ResetTest means each fault case also starts from the table written by InitTable.
class ResetFaultTest : public ResetTest, public testing::WithParamInterface<FaultCase> {};

// Outputs are seeded on both sides of the rates so the test can tell which reset steps ran. The
// year, Varbox and populations come before the rates; the start tag, trials label, OldPopBox and
// title come after.
TEST_P(ResetFaultTest, StopsInsideTheRates) {
  const FaultCase& c = GetParam();
  ui.SetCell(2, 4, "40");
  ui.SetCell(c.column, c.row, c.text);
  ui.SetStartTag(1);
  ui.SetText(Control::TrialsRunLbl, "3 trials of up to 10 years run.");
  ui.SetText(Control::OldPopBox, "77");
  ui.SetTitle("Selkarn population growth (/x.lmq)");
  m.Year = 9;
  if (c.overflow)
    EXPECT_THROW(ResetFromTable(m, ui), EOverflow);
  else
    EXPECT_THROW(ResetFromTable(m, ui), EInvalidOp);
  // Steps before the rates ran.
  EXPECT_EQ(m.Year, 1);
  EXPECT_EQ(ui.Cell(0, 4), " 1");
  EXPECT_EQ(ui.Text(Control::Varbox), "##");
  EXPECT_EQ(m.Pop[1], 40);
  EXPECT_EQ(m.StartPop[1], 40);
  // Steps after them did not.
  EXPECT_EQ(ui.StartTag(), 1);
  EXPECT_EQ(ui.Text(Control::TrialsRunLbl), "3 trials of up to 10 years run.");
  EXPECT_EQ(ui.Text(Control::OldPopBox), "77");
  EXPECT_EQ(ui.Title(), "Selkarn population growth (/x.lmq)");
  // The environment is restored: the next reset computes normally.
  ui.SetCell(c.column, c.row, "10");
  ResetFromTable(m, ui);
  EXPECT_EQ(ui.Text(Control::OldPopBox), "40");
}

// Text beyond the single range throws EOverflow as it is stored. A rate of 300000000 % becomes 3e9
// per mille, which exceeds 2147483647 and throws EInvalidOp.
INSTANTIATE_TEST_SUITE_P(
    Faults, ResetFaultTest,
    testing::Values(FaultCase{"NaturalBeyondSingle", 1, 1, "1e39", true},
                    FaultCase{"AddedBeyondSingle", 4, 2, "-5e38", true},
                    FaultCase{"BirthsBeyondSingle", 2, 3, "4e38", true},
                    // An infinity stores without a fault and faults in RoundEven.
                    FaultCase{"BirthsInfinite", 2, 3, "1e6000", false},
                    FaultCase{"NaturalInfinite", 1, 1, "1e6000", false},
                    FaultCase{"BirthsBeyond32Bits", 3, 3, "300000000", false},
                    FaultCase{"RiskBeyond32Bits", 3, 1, "300000000", false}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// The sum 2e9 + 2e9 = 4e9 is beyond the 32-bit range. The check comes before the trials label,
// OldPopBox and title are written, so those keep their earlier values.
TEST_F(ResetTest, TotalBeyond32BitsIsRefusedBeforeTheTotalsAreShown) {
  ui.SetCell(1, 4, "2000000000");
  ui.SetCell(2, 4, "2000000000");
  ui.SetTitle("Selkarn population growth (/x.lmq)");
  EXPECT_THROW(ResetFromTable(m, ui), ETotalOutOfRange);
  EXPECT_EQ(ui.Text(Control::TrialsRunLbl), "No trials run.");
  EXPECT_EQ(ui.Text(Control::OldPopBox), "##");
  EXPECT_EQ(ui.Title(), "Selkarn population growth (/x.lmq)");
  EXPECT_EQ(std::string(ETotalOutOfRange().what()), "Total of females is out of range");

  // The largest 32-bit total is still accepted, and so is the most negative.
  ui.SetCell(1, 4, "2147483640");
  ui.SetCell(2, 4, "7");
  // 2147483640 + 7 is exactly the largest 32-bit value, so the reset accepts it.
  ResetFromTable(m, ui);
  EXPECT_EQ(m.StartTotal, 2147483647);
  EXPECT_EQ(ui.Text(Control::OldPopBox), "2147483647");
  ui.SetCell(1, 4, "-2147483648");
  ui.SetCell(2, 4, "0");
  ResetFromTable(m, ui);
  // Written as -2147483647 - 1 to express the most negative int without a literal that overflows.
  // Adding -1 to it then goes out of range.
  EXPECT_EQ(m.OldTotal, -2147483647 - 1);
  ui.SetCell(2, 4, "-1");
  EXPECT_THROW(ResetFromTable(m, ui), ETotalOutOfRange);
}

// RestoreStartPop copies StartPop back into Pop and restarts the year at 1, including the year
// cell. Classes changed after the reset therefore return to their start values.
TEST_F(ResetTest, RestoreStartPopSetsYearOneAndThePopulation) {
  ui.SetCell(4, 4, "25");
  ResetFromTable(m, ui);
  m.Pop[3] = 3;
  m.Pop[8] = 99;
  m.Year = 12;
  ui.SetCell(0, 4, " 12");
  RestoreStartPop(m, ui);
  EXPECT_EQ(m.Year, 1);
  EXPECT_EQ(ui.Cell(0, 4), " 1");
  EXPECT_EQ(m.Pop[3], 25);
  EXPECT_EQ(m.Pop[8], 0);
}

}  // namespace
}  // namespace lumaq
