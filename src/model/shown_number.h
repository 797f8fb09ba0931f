// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A text the years show that is made from one number: kept as the number, so that a surface
// nobody reads every year (lumaq-batch's, read once at the end) formats it only when read.
#pragma once

#include <cstdint>
#include <string>

namespace lumaq {

struct ShownNumber {
  enum class Form : std::uint8_t {
    kInteger,        // "123"
    kYearCounter,    // " 12": the year counter in cell (0, 4)
    kGrowthPercent,  // "12.3%": FormatGeneral3 of a single, then "%"
  };
  Form form = Form::kInteger;
  std::int32_t integer = 0;
  float real = 0;

  static ShownNumber Integer(std::int32_t value) { return {Form::kInteger, value, 0}; }
  static ShownNumber YearCounter(std::int32_t year) { return {Form::kYearCounter, year, 0}; }
  static ShownNumber GrowthPercent(float growth) { return {Form::kGrowthPercent, 0, growth}; }

  // The text, with the decimal separator in force now.
  std::string Text() const;
};

}  // namespace lumaq
