// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes into both parsers, and the first ten bytes as an 80-bit pattern
// into FormatGeneral3. Only EOverflow may leave ParseReal; every text must be well formed.
// Properties with an oracle besides: FormatInteger writes what std::to_string writes and
// ParseInteger reads it back; RoundEven agrees with rounding worked out from floorl; ParseReal
// of a FormatGeneral3 text lands within the rounding of three significant digits.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>  // abort
#include <cstring>
#include <string>
#include <string_view>

#include "model/decimal_separator.h"
#include "model/general3_text.h"
#include "model/long_double_bits.h"
#include "model/number_text.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lumaq::InitFloatingPoint();
  return 0;
}

namespace {

[[noreturn]] void Fail(const char* property, const std::string& detail) {
  std::fprintf(stderr, "property broken: %s: %s\n", property, detail.c_str());
  std::abort();
}

std::string Show(long double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.21Lg", value);
  return text;
}

void CheckInteger(std::int32_t value) {
  const std::string text = lumaq::FormatInteger(value);
  if (text != std::to_string(value)) Fail("FormatInteger is decimal", text);
  if (lumaq::ParseInteger(text) != value) Fail("FormatInteger round-trips", text);
}

// Nearest integer, ties to even, from floorl and the midpoint; false when outside 32 bits.
bool RoundedIndependently(long double value, std::int32_t& rounded) {
  const long double floor = std::floor(value);
  const long double half = floor + 0.5L;  // exact wherever the value is not already an integer
  long double result = floor;
  if (value > half || (value == half && std::fmod(floor, 2.0L) != 0)) result = floor + 1;
  if (result < -2147483648.0L || result > 2147483647.0L) return false;
  rounded = static_cast<std::int32_t>(result);
  return true;
}

void CheckRoundEven(long double value) {
  if (!std::isfinite(value)) {
    try {
      lumaq::RoundEven(value);
    } catch (const lumaq::EInvalidOp&) {
      return;
    }
    Fail("RoundEven refuses infinities and NaNs", Show(value));
  }
  std::int32_t expected = 0;
  const bool fits = RoundedIndependently(value, expected);
  try {
    const std::int32_t rounded = lumaq::RoundEven(value);
    if (!fits || rounded != expected) Fail("RoundEven rounds ties to even", Show(value));
  } catch (const lumaq::EInvalidOp&) {
    if (fits) Fail("RoundEven refuses only results beyond 32 bits", Show(value));
  }
}

// The text keeps three significant digits: at most half a unit of the third digit away, which
// is at most 0.5% of the value. The slack covers the 18-digit decimal step before rounding.
void CheckGeneral3RoundTrip(long double value) {
  const long double magnitude = std::fabs(value);
  if (!std::isfinite(value) || magnitude > 1e4900L || (magnitude < 1e-4900L && value != 0)) return;
  lumaq::SetDecimalSeparator('.');
  const std::string text = lumaq::FormatGeneral3(value);
  long double read = 0;
  try {
    read = lumaq::ParseReal(text);
  } catch (const lumaq::EOverflow&) {
    Fail("ParseReal reads what FormatGeneral3 writes", Show(value) + " -> " + text);
  }
  if (std::fabs(read - value) > 0.005L * magnitude * (1 + 1e-12L))
    Fail("FormatGeneral3 keeps three digits", Show(value) + " -> " + text + " -> " + Show(read));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  lumaq::ParseInteger(text);
  try {
    lumaq::ParseReal(text);
  } catch (const lumaq::EOverflow&) {
  }
  if (size >= 4) {
    std::int32_t integer = 0;
    std::memcpy(&integer, data, sizeof integer);
    CheckInteger(integer);
    // Halves and quarters near every integer, where ties are decided.
    const int shift = size >= 5 ? data[4] % 4 : 0;
    CheckRoundEven(std::ldexp(static_cast<long double>(integer), -shift));
  }
  if (size >= 10) {
    std::uint64_t significand = 0;
    std::uint16_t sign_exponent = 0;
    std::memcpy(&significand, data, sizeof significand);
    std::memcpy(&sign_exponent, data + 8, sizeof sign_exponent);
    const long double value = FromBits(sign_exponent, significand);
    CheckRoundEven(value);
    CheckGeneral3RoundTrip(value);
    for (const char separator : {'.', ','}) {
      const lumaq::ScopedDecimalSeparator scoped(separator);
      if (!IsGeneral3Text(lumaq::FormatGeneral3(value), separator)) std::abort();
    }
  }
  return 0;
}
