// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/number_text.h"

#include <algorithm>
#include <charconv>  // to_chars
#include <cmath>

#include "model/decimal_separator.h"
#include "model/power_of_ten.h"

namespace lumaq {

namespace {

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// -1 for a character that is no hexadecimal digit.
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

// The bits of the accumulator read as a two's complement number.
std::int32_t AsSigned(std::uint32_t bits) { return static_cast<std::int32_t>(bits); }

// The digits after "$": reading stops at the first non-digit or when the value would no
// longer fit in 32 bits, and the result is what was read.
std::int32_t ParseHexDigits(std::string_view text) {
  std::uint32_t value = 0;
  for (const char ch : text) {
    const int digit = HexDigit(ch);
    if (digit < 0 || value > 0x0FFFFFFFu) break;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return AsSigned(value);
}

// Exponents and digit counts beyond this are held at it: far past the scales that give
// infinity or zero, and far from overflowing their difference.
constexpr std::int64_t kCountCap = 1'000'000'000'000'000;

std::int64_t AppendDigit(std::int64_t count, char digit) {
  return std::min(count * 10 + (digit - '0'), kCountCap);
}

// The decimal form of a finite positive magnitude: digits d1 d2 ... (first digit nonzero)
// standing for 0.d1d2... x 10^exponent.
struct DecimalForm {
  std::string digits;
  int exponent = 0;
};

int FloorDiv(int numerator, int denominator) {
  const int quotient = numerator / denominator;
  return numerator % denominator != 0 && (numerator < 0) != (denominator < 0) ? quotient - 1
                                                                              : quotient;
}

DecimalForm EighteenDigits(Extended magnitude) {
  int binary_exponent = 0;
  std::frexp(magnitude, &binary_exponent);  // magnitude = f x 2^binary_exponent, 0.5 <= f < 1
  const int e2 = binary_exponent - 1;
  int exponent = FloorDiv(e2 * 19728, 65536) + 1;  // 19728 / 65536 is just below log10(2)
  Extended x = std::nearbyint(ScaleByPowerOfTen(magnitude, 18 - exponent));
  if (x >= 1e18L) {
    x = std::nearbyint(Div(x, 10));
    ++exponent;
  }
  // The estimate of the exponent is at most one too low, so x is now below 10^18; the test
  // only keeps the conversion sound whatever happens.
  if (!(x >= 1 && x < 1e18L)) return {};
  char buffer[24];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::uint64_t>(x));
  DecimalForm form{std::string(buffer, error == std::errc() ? end : buffer), exponent};
  // Below about 1E-205 the estimate can be one too high and x has only 17 digits: the
  // exponent then follows the digits actually found.
  form.exponent -= 18 - static_cast<int>(form.digits.size());
  return form;
}

// Rounds to three digits on the digit string (halves away from zero), then drops trailing
// zeros.
void RoundToThreeDigits(DecimalForm& form) {
  std::string& digits = form.digits;
  if (digits.size() > 3) {
    const bool up = digits[3] >= '5';
    digits.resize(3);
    if (up) {
      int k = 2;
      while (k >= 0 && digits[k] == '9') digits[k--] = '0';
      if (k >= 0) {
        ++digits[k];
      } else {  // 999 carried into 1000: "1" with one more power of ten
        digits[0] = '1';
        ++form.exponent;
      }
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

std::string WriteDecimalForm(const DecimalForm& form, bool negative, char separator) {
  const std::string& digits = form.digits;
  const int count = static_cast<int>(digits.size());
  const int e = form.exponent;
  std::string text = negative ? "-" : "";
  if (e >= 1 && e <= 3) {
    text += digits.substr(0, std::min(e, count));
    if (count < e) text.append(e - count, '0');
    if (count > e) {
      text += separator;
      text += digits.substr(e);
    }
  } else if (e >= -3 && e <= 0) {
    text += '0';
    text += separator;
    text.append(-e, '0');
    text += digits;
  } else {
    text += digits[0];
    if (count > 1) {
      text += separator;
      text += digits.substr(1);
    }
    text += 'E';
    const int power = e - 1;
    if (power < 0) text += '-';
    text += std::to_string(power < 0 ? -power : power);
  }
  return text;
}

}  // namespace

std::int32_t ParseInteger(std::string_view text) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;
  bool minus = false;
  if (i < n) {
    if (text[i] == '-') {
      minus = true;
      ++i;
    } else if (text[i] == '+') {
      ++i;
    } else if (text[i] == '$') {
      return ParseHexDigits(text.substr(i + 1));
    }
  }
  if (i == n) return 0;
  std::uint32_t value = 0;  // wraps modulo 2^32
  for (; i < n; ++i) {
    // A bad character, or a digit that could carry the value past 32 bits: what was read so
    // far, without its sign.
    if (!IsDigit(text[i]) || value > 214748364u) return AsSigned(value);
    value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
  }
  return AsSigned(minus ? 0u - value : value);
}

Extended ParseReal(std::string_view text) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;
  bool minus = false;
  if (i < n && text[i] == '-') {
    minus = true;
    ++i;
  } else if (i < n && text[i] == '+') {
    ++i;
  }
  // On failure the result is the mantissa read so far: every digit before and after the
  // point as one whole number, neither scaled nor negated.
  Extended mantissa = 0;
  if (i == n) return mantissa;
  const auto take = [&mantissa](char digit) { mantissa = Add(Mul(mantissa, 10), digit - '0'); };
  for (; i < n && IsDigit(text[i]); ++i) take(text[i]);
  std::int64_t fraction_digits = 0;
  if (i < n && text[i] == '.') {
    for (++i; i < n && IsDigit(text[i]); ++i) {
      take(text[i]);
      fraction_digits = std::min(fraction_digits + 1, kCountCap);
    }
  }
  std::int64_t exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negative_exponent = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
      negative_exponent = text[i] == '-';
      ++i;
    }
    if (i == n || !IsDigit(text[i])) return mantissa;
    for (; i < n && IsDigit(text[i]); ++i) exponent = AppendDigit(exponent, text[i]);
    if (negative_exponent) exponent = -exponent;
  }
  if (i != n) return mantissa;
  const std::int64_t scale =
      std::clamp<std::int64_t>(exponent - fraction_digits, -kScaleLimit, kScaleLimit);
  const Extended value = ScaleByPowerOfTen(mantissa, static_cast<int>(scale));
  return minus ? -value : value;
}

std::string FormatInteger(std::int32_t value) {
  char buffer[16];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, error == std::errc() ? end : buffer);
}

std::string FormatGeneral3(Extended value) {
  if (std::isnan(value)) return "NAN";  // also the encodings the x87 refuses as operands
  if (std::isinf(value)) return "INF";
  if (value == 0) return "0";
  DecimalForm form = EighteenDigits(std::fabs(value));
  if (form.digits.empty()) return "0";
  RoundToThreeDigits(form);
  return WriteDecimalForm(form, std::signbit(value), DecimalSeparator());
}

std::int32_t RoundEven(Extended value) {
  if (!std::isfinite(value)) RaiseInvalidOp();
  const Extended rounded = std::nearbyint(value);  // ties to even under the fixed environment
  if (rounded < -2147483648.0L || rounded > 2147483647.0L) RaiseInvalidOp();
  return static_cast<std::int32_t>(rounded);
}

}  // namespace lumaq
