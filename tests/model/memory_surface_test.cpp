// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/memory_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "model/shown_number.h"

namespace lumaq {
namespace {

// The surface as the window behaves: every number formatted the moment it is set.
class FormatAtOnce : public MemorySurface {
 public:
  void SetCellNumber(int column, int row, const ShownNumber& number) override {
    WindowSurface::SetCellNumber(column, row, number);
  }
  void SetTextNumber(Control control, const ShownNumber& number) override {
    WindowSurface::SetTextNumber(control, number);
  }
};

// The in-memory surface keeps the numbers the years set and formats them when read: the texts
// read are those formatted at once, whatever was set last, a number or a text.
TEST(MemorySurfaceTest, NumbersFormattedWhenReadGiveTheTextsFormattedAtOnce) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const ShownNumber numbers[] = {
      ShownNumber::Integer(0),
      ShownNumber::Integer(-54),
      ShownNumber::Integer(std::numeric_limits<std::int32_t>::min()),
      ShownNumber::YearCounter(1),
      ShownNumber::YearCounter(std::numeric_limits<std::int32_t>::max()),
      ShownNumber::GrowthPercent(0),
      ShownNumber::GrowthPercent(-3.7037037f),
      ShownNumber::GrowthPercent(1e30f),
      ShownNumber::GrowthPercent(-kInf),
      ShownNumber::GrowthPercent(std::nanf("")),
  };
  for (const ShownNumber& number : numbers) {
    SCOPED_TRACE(number.Text());
    MemorySurface lazy;
    FormatAtOnce at_once;
    for (WindowSurface* ui :
         {static_cast<WindowSurface*>(&lazy), static_cast<WindowSurface*>(&at_once)}) {
      ui->SetTextNumber(Control::YearGrowthBox, number);
      ui->SetCellNumber(0, kPopulationRow, number);
      ui->SetText(Control::NewPopBox, "before");
      ui->SetTextNumber(Control::NewPopBox, number);
      ui->SetTextNumber(Control::OldPopBox, number);
      ui->SetText(Control::OldPopBox, "after");
    }
    for (Control control : {Control::YearGrowthBox, Control::NewPopBox, Control::OldPopBox}) {
      EXPECT_EQ(lazy.Text(control), at_once.Text(control)) << ControlName(control);
      EXPECT_EQ(lazy.Text(control), at_once.Text(control)) << "read again";
    }
    EXPECT_EQ(lazy.Text(Control::OldPopBox), "after");
    EXPECT_EQ(lazy.Cell(0, kPopulationRow), at_once.Cell(0, kPopulationRow));
  }
}

TEST(MemorySurfaceTest, ANumberForACellOutsideTheTableIsRefused) {
  MemorySurface ui;
  EXPECT_THROW(ui.SetCellNumber(kGridColumns, 0, ShownNumber::Integer(1)), std::out_of_range);
  EXPECT_THROW(ui.SetCellNumber(0, -1, ShownNumber::Integer(1)), std::out_of_range);
}

}  // namespace
}  // namespace lumaq
