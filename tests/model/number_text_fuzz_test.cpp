// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Randomized robustness tests of the number texts: arbitrary bytes into both parsers and
// arbitrary 80-bit patterns into FormatGeneral3. The seed is printed; set LUMAQ_FUZZ_SEED to
// replay a run.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>  // getenv, strtold, strtoull
#include <limits>
#include <random>
#include <string>

#include "model/decimal_separator.h"
#include "model/general3_text.h"
#include "model/long_double_bits.h"
#include "model/number_text.h"

namespace lumaq {
namespace {

std::uint64_t Seed() {
  static const std::uint64_t seed = [] {
    const char* text = std::getenv("LUMAQ_FUZZ_SEED");
    return text != nullptr ? std::strtoull(text, nullptr, 10) : std::uint64_t{20240611};
  }();
  return seed;
}

class NumberTextFuzzTest : public testing::Test {
 protected:
  void SetUp() override {
    std::printf("seed %" PRIu64 " (LUMAQ_FUZZ_SEED=%" PRIu64 " replays it)\n", Seed(), Seed());
    RecordProperty("seed", std::to_string(Seed()));
    random_.seed(Seed());
  }

  std::uint64_t Next() { return random_(); }
  std::uint64_t Below(std::uint64_t n) { return Next() % n; }

  // Mostly the characters the parsers look for, sometimes any byte at all.
  char RandomCharacter() {
    static constexpr char kFamiliar[] = "0123456789012345678901234567890123456789 +-.eE$aFx,%";
    if (Below(8) == 0) return static_cast<char>(Below(256));
    return kFamiliar[Below(sizeof kFamiliar - 1)];
  }

  std::string RandomText() {
    const std::size_t length = Below(50) == 0 ? Below(6000) : Below(30);
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += RandomCharacter();
    return text;
  }

  long double RandomBits() {
    const std::uint16_t sign_exponent = static_cast<std::uint16_t>(Next());
    std::uint64_t significand = Next();
    // Now and then the encodings at the edges of the format.
    switch (Below(16)) {
      case 0:  // zero, subnormals, pseudo-denormals
        return FromBits(sign_exponent & 0x8000, significand >> Below(64));
      case 1:  // infinities, NaNs, pseudo-infinities, pseudo-NaNs
        return FromBits(sign_exponent | 0x7FFF, significand >> Below(2));
      case 2:  // the usual magnitudes
        return FromBits((sign_exponent & 0x8000) | (0x3FE0 + Below(0x40)),
                        significand | 1ull << 63);
      default:
        return FromBits(sign_exponent, significand);
    }
  }

  std::mt19937_64 random_;
};

// Negative only when the text has a "-" after its leading blanks.
bool HasLeadingMinus(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first != std::string::npos && text[first] == '-';
}

TEST_F(NumberTextFuzzTest, ParsersTakeAnyBytes) {
  for (int i = 0; i < 40000; ++i) {
    const std::string text = RandomText();
    SCOPED_TRACE(testing::Message() << "text \"" << text << "\"");
    EXPECT_NO_THROW(ParseInteger(text));
    try {
      const long double value = ParseReal(text);
      ASSERT_FALSE(std::isnan(value));
      if (std::signbit(value)) {
        ASSERT_TRUE(HasLeadingMinus(text));
      }
    } catch (const EOverflow&) {
      // The only fault a text can cause.
    } catch (const std::exception& other) {
      FAIL() << "unexpected " << other.what();
    }
  }
}

TEST_F(NumberTextFuzzTest, LongMantissasOverflowByTheirDigitCount) {
  for (int i = 0; i < 60; ++i) {
    const std::size_t digits = 4000 + Below(2000);
    std::string text(digits, '0');
    text[0] = static_cast<char>('1' + Below(9));
    if (Below(2) == 0) text.insert(Below(digits), ".");
    SCOPED_TRACE(testing::Message() << digits << " digits, point at " << text.find('.'));
    // Every digit before and after the point goes into one mantissa, which leaves the range
    // beyond 4933 digits whatever the scale.
    if (digits > 4933) {
      EXPECT_THROW(ParseReal(text), EOverflow);
    } else if (digits <= 4932) {
      EXPECT_NO_THROW(ParseReal(text));
    }
  }
}

TEST_F(NumberTextFuzzTest, IntegersSurviveTheRoundTrip) {
  for (int i = 0; i < 40000; ++i) {
    const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(Next()));
    SCOPED_TRACE(value);
    ASSERT_EQ(ParseInteger(FormatInteger(value)), value);
    char hex[16];
    std::snprintf(hex, sizeof hex, "$%08" PRIX32, static_cast<std::uint32_t>(value));
    ASSERT_EQ(ParseInteger(hex), value);
  }
}

TEST_F(NumberTextFuzzTest, RealsStayWithinAFewUnitsOfTheCorrectlyRoundedValue) {
  for (int i = 0; i < 20000; ++i) {
    // Up to 19 significant digits, so the mantissa is exact, and an exponent that keeps the
    // value normal.
    std::string text = std::to_string(1 + Below(9));
    const std::size_t more = Below(19);
    for (std::size_t k = 0; k < more; ++k) text += static_cast<char>('0' + Below(10));
    if (Below(2) == 0) text.insert(1 + Below(text.size()), ".");
    const int exponent = static_cast<int>(Below(9700)) - 4850;
    text += "e" + std::to_string(exponent);
    SCOPED_TRACE(text);
    const long double expected = std::strtold(text.c_str(), nullptr);
    const long double value = ParseReal(text);
    // Three roundings of factors and three of products, each within half a unit.
    ASSERT_LE(std::fabs(value - expected), std::ldexp(std::fabs(expected), -60));
  }
}

TEST_F(NumberTextFuzzTest, FormatWritesAWellFormedTextForAnyBits) {
  for (int i = 0; i < 40000; ++i) {
    const long double value = RandomBits();
    const char separator = Below(4) == 0 ? ',' : '.';
    const ScopedDecimalSeparator scoped(separator);
    SCOPED_TRACE(testing::Message() << BitsOf(value));
    std::string text;
    ASSERT_NO_THROW(text = FormatGeneral3(value));
    ASSERT_TRUE(IsGeneral3Text(text, separator)) << '"' << text << '"';
    ASSERT_EQ(text == "NAN", std::isnan(value)) << text;
    ASSERT_EQ(text == "INF", std::isinf(value)) << text;
    ASSERT_EQ(text == "0", value == 0) << text;
    ASSERT_EQ(text[0] == '-', std::signbit(value) && std::isfinite(value) && value != 0) << text;
  }
}

TEST_F(NumberTextFuzzTest, FormattedTextsReadBackWithinHalfAUnitOfTheThirdDigit) {
  for (int i = 0; i < 40000; ++i) {
    const long double value = RandomBits();
    if (!std::isfinite(value) || std::fabs(value) < 1e-200L || std::fabs(value) > 1e4931L) continue;
    const std::string text = FormatGeneral3(value);
    SCOPED_TRACE(testing::Message() << BitsOf(value) << " \"" << text << '"');
    const long double back = ParseReal(text);
    ASSERT_LE(std::fabs(back - value), 0.0050001L * std::fabs(value));
  }
}

}  // namespace
}  // namespace lumaq
