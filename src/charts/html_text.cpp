// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/html_text.h"

#include <charconv>
#include <cmath>
#include <string>

namespace lumaq {

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string FixedText(double value, int decimals) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "inf" : "-inf");
  char buffer[64];
  // The magnitude is formatted and the sign added by hand, so a sign that rounds away is dropped
  // too: -0.0004 at 3 decimals gives digits 0.000 and prints 0.000, while -0.0006 gives 0.001 and
  // prints -0.001.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::fixed, decimals);
  std::string digits(buffer, result.ptr);
  // A value that rounds to zero is shown without a sign.
  const bool negative = std::signbit(value) && digits.find_first_not_of("0.") != std::string::npos;
  return negative ? "-" + digits : digits;
}

std::string ExactText(double value) {
  char buffer[64];
  // Without a precision, to_chars writes the shortest form that reads back exactly, always with
  // '.'.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string GroupedInteger(long long value) {
  // The magnitude is taken in unsigned arithmetic, so even the most negative long long has one.
  const std::string digits = std::to_string(value < 0 ? -static_cast<unsigned long long>(value)
                                                      : static_cast<unsigned long long>(value));
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that has a multiple of three digits after it: 1234567 gets
    // commas before the 2 and the 5, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

}  // namespace lumaq
