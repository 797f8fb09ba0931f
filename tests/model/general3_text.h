// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What every text of FormatGeneral3 looks like: "INF", "NAN", "0", or an optional "-" and one of
// the three forms with one to three significant digits and no trailing zero after the separator:
//   fixed   "123", "12.3", "1.23", "100"              (the magnitude from 1 to below 1000)
//   small   "0.5", "0.0123", "0.000123"               (from 0.0001 to below 1)
//   exponent "1.23E4", "5E-5", "9.99E4931"            (exponent 3 or more, or -5 or less)
#pragma once

#include <cstddef>
#include <string_view>

inline bool IsGeneral3Text(std::string_view text, char separator) {
  if (text == "INF" || text == "NAN" || text == "0") return true;
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  const auto is_digit = [](char ch) { return ch >= '0' && ch <= '9'; };
  const auto all_digits = [&](std::string_view s) {
    for (const char ch : s)
      if (!is_digit(ch)) return false;
    return true;
  };
  // Digits after the separator: at least one, the last not zero.
  const auto is_fraction = [&](std::string_view s) {
    return !s.empty() && all_digits(s) && s.back() != '0';
  };
  const std::size_t e = text.find('E');
  if (e != std::string_view::npos) {
    std::string_view mantissa = text.substr(0, e);
    std::string_view power = text.substr(e + 1);
    const bool negative_power = !power.empty() && power.front() == '-';
    if (negative_power) power.remove_prefix(1);
    if (power.empty() || power.size() > 4 || !all_digits(power) || power.front() == '0')
      return false;
    int value = 0;
    for (const char ch : power) value = value * 10 + (ch - '0');
    if (negative_power ? value < 5 : value < 3) return false;
    if (mantissa.empty() || mantissa[0] < '1' || mantissa[0] > '9') return false;
    if (mantissa.size() == 1) return true;
    return mantissa[1] == separator && mantissa.size() <= 4 && is_fraction(mantissa.substr(2));
  }
  const std::size_t point = text.find(separator);
  const std::string_view whole = text.substr(0, point);
  if (whole.empty() || whole.size() > 3 || !all_digits(whole)) return false;
  if (point == std::string_view::npos) return whole[0] != '0';
  const std::string_view fraction = text.substr(point + 1);
  if (!is_fraction(fraction)) return false;
  if (whole != "0") return whole[0] != '0' && whole.size() + fraction.size() <= 3;
  std::size_t zeros = 0;
  while (zeros < fraction.size() && fraction[zeros] == '0') ++zeros;
  return zeros <= 3 && fraction.size() - zeros <= 3;
}
