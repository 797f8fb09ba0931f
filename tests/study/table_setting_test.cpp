// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/table_setting.h"

#include <gtest/gtest.h>

#include <string>

#include "model/extended.h"
#include "model/memory_surface.h"
#include "model/reset.h"

namespace lumaq {
namespace {

// A term with the table row and the first and last age class it should select.
struct CellsCase {
  const char* term;
  int row;
  int first;
  int last;
};

TEST(TableSettingTest, ReadsRowsAndClasses) {
  // The rows number natural 1, added 2, births 3 and females 4. "all" selects classes 0 to 15, and
  // a leading zero as in "05" still reads as class 5.
  const CellsCase cases[] = {
      {"natural:3", 1, 3, 3},    {"added:0-14", 2, 0, 14}, {"births:all", 3, 0, 15},
      {"females:15", 4, 15, 15}, {"added:7-7", 2, 7, 7},   {"natural:05", 1, 5, 5},
  };
  for (const CellsCase& c : cases) {
    SCOPED_TRACE(c.term);
    const TableCells cells = ParseTableCells(c.term);
    // The name is kept as typed, "05" included.
    EXPECT_EQ(cells.name, c.term);
    EXPECT_EQ(cells.row, c.row);
    EXPECT_EQ(cells.first_class, c.first);
    EXPECT_EQ(cells.last_class, c.last);
  }
}

// The message only needs to appear somewhere in the error text.
struct BadCase {
  const char* term;
  const char* message;
};

TEST(TableSettingTest, BadSpecsNameTheProblem) {
  // Row names are case-sensitive. "-3" leaves an empty class before the dash, and "1-2-3" splits
  // at its first dash, leaving "2-3" as the second class.
  const BadCase cases[] = {
      {"mortality:3=5",
       "unknown row \"mortality\" in \"mortality:3\" (natural, added, births or "
       "females)"},
      {"Added:3=5", "unknown row \"Added\""},
      {"added=5", "\"added\" is not ROW:CLASSES"},
      {"added:3", "\"added:3\" is not ROW:CLASSES=TEXT"},
      {"added:16=5", "bad age class \"16\" in \"added:16\" (a class is 0 to 15)"},
      {"added:=5", "bad age class \"\""},
      {"added:-3=5", "bad age class \"\""},
      {"added:3-=5", "bad age class \"\""},
      {"added:1-2-3=5", "bad age class \"2-3\""},
      {"added:x=5", "bad age class \"x\""},
      {"added:100=5", "bad age class \"100\""},
      {"added:14-0=5", "the classes \"14-0\" in \"added:14-0\" run backwards"},
      {"added:3=5\n6", "the text in \"added:3\" has a line break"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.term);
    try {
      ParseTableSetting(c.term);
      ADD_FAILURE() << "no error";
    } catch (const ESettingSpec& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Everything after the first '=' is the text, including a leading blank and any further '='.
TEST(TableSettingTest, TextKeepsEveryCharacterAfterTheFirstEquals) {
  EXPECT_EQ(ParseTableSetting("added:3= 12.5=x").text, " 12.5=x");
  EXPECT_EQ(ParseTableSetting("females:0=").text, "");  // an emptied cell
}

TEST(TableSettingTest, SweepValuesInOrder) {
  const auto values = ParseSweepValues("added:0-14=0,2.5,5,abc");
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[1].text, "2.5");
  EXPECT_EQ(values[3].text, "abc");
  EXPECT_EQ(values[3].cells.name, "added:0-14");
  EXPECT_EQ(values[3].cells.last_class, 14);
  EXPECT_EQ(ParseSweepValues("births:2=7").size(), 1u);
  // An empty value, an empty item, a trailing comma, a missing '=' and a class past 15 each throw.
  for (const char* bad :
       {"added:0-14=", "added:0-14=1,,2", "added:0-14=1,", "added:0-14", "added:99=1,2"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ParseSweepValues(bad), ESettingSpec);
  }
}

class ApplySettingTest : public ::testing::Test {
 protected:
  // A title with a file name is set after the reset so the test can see an applied setting remove
  // it.
  void SetUp() override {
    InitTable(ui);
    ResetFromTable(m, ui);
    ui.SetTitle("Selkarn population growth (/data/colony.lmq)");
  }
  ModelState m;
  MemorySurface ui;
};

// Cells as typed, then the reset of an edit: the rates and the population come from the new
// texts by the table's reading rules, and the title loses the file name.
TEST_F(ApplySettingTest, EditsTheCellsAndResetsAsTheWindowDoes) {
  ApplySetting(ParseTableSetting("added:0-14=12.35"), m, ui);
  ApplySetting(ParseTableSetting("births:2-3=12.5 "), m, ui);  // a blank after: reads as 125 %
  ApplySetting(ParseTableSetting("females:all=12 "), m, ui);   // reads as 12
  // Table columns are the age class plus one, so classes 0 to 14 sit in columns 1 to 15.
  for (int c = 1; c <= 15; ++c) EXPECT_EQ(ui.Cell(c, 2), "12.35");
  EXPECT_EQ(ui.Cell(16, 2), "0");  // class 15 is left out of 0-14
  for (int a = 0; a < 15; ++a) EXPECT_EQ(m.DeathRisk[a], 124) << a;
  EXPECT_EQ(m.DeathRisk[15], 1000);
  EXPECT_EQ(m.BirthChance[1], 0);
  // The births of classes 2 and 3 show up at indices 3 and 4; the neighbours at 1 and 5 stay 0.
  EXPECT_EQ(m.BirthChance[3], 1250);
  EXPECT_EQ(m.BirthChance[4], 1250);
  EXPECT_EQ(m.BirthChance[5], 0);
  // Sixteen classes of 12 give the start total 16 * 12 = 192.
  for (int a = 0; a < 16; ++a) EXPECT_EQ(m.Pop[a], 12) << a;
  // The cell keeps its typed trailing blank even though the value reads as 12.
  EXPECT_EQ(ui.Cell(16, 4), "12 ");
  EXPECT_EQ(m.StartTotal, 192);
  EXPECT_EQ(ui.Text(Control::OldPopBox), "192");
  EXPECT_EQ(ui.Title(), "Selkarn population growth ()");
  EXPECT_EQ(ui.Cell(0, 4), " 1");
}

TEST_F(ApplySettingTest, AFaultOfTheTableIsThrown) {
  // Class 4 is column 5 of row 1; the typed text stays in the cell even though reading it
  // overflows.
  EXPECT_THROW(ApplySetting(ParseTableSetting("natural:4=1e39"), m, ui), EOverflow);
  EXPECT_EQ(ui.Cell(5, 1), "1e39");
}

}  // namespace
}  // namespace lumaq
