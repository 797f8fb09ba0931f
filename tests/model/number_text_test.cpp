// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/number_text.h"

#include <gtest/gtest.h>

#include <fpu_control.h>  // _FPU_GETCW, _FPU_SETCW
#include <cmath>
#include <limits>
#include <string>

#include "model/decimal_separator.h"
#include "model/long_double_bits.h"

namespace lumaq {
namespace {

// Both the expected result of texts whose exponent leaves the range and an input RoundEven must
// refuse; comparisons go through BitsOf, so the sign of an infinity counts.
constexpr long double kInf = std::numeric_limits<long double>::infinity();
// FormatGeneral3 ignores a NaN's sign bit: -kNaN also writes "NAN".
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// ParseInteger

TEST(ParseIntegerTest, ReadsDecimalAndHexTexts) {
  // Decimal texts may carry leading blanks, a sign and leading zeros. "$" starts hex digits of
  // either case, read as 32 bits, so "$FFFFFFFF" gives -1 and "$80000000" the most negative value.
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"12", 12},
      {"  12", 12},
      {"+12", 12},
      {"007", 7},
      {"-12", -12},
      {"-0", 0},
      {"2147483647", 2147483647},
      {"-2147483647", -2147483647},
      {"00000000000000000000012", 12},
      {"$1F", 31},
      {"$ff", 255},
      {"  $aB", 171},
      {"$FFFFFFFF", -1},
      {"$7FFFFFFF", 2147483647},
      {"$80000000", -2147483647 - 1},
      {"$0000000000000010", 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseInteger(c.text), c.value);
  }
}

// Reading stops at the first unexpected character and the sign is then dropped: "-5x" gives 5,
// "1.5" gives 1. A tab is not a leading blank, and a sign may not precede "$". "2147483649x" keeps
// the value its digits wrapped to, -2147483647.
TEST(ParseIntegerTest, MalformedTextsGiveWhatWasReadWithoutTheSign) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"12 ", 12},    {"-5 ", 5}, {"-5x", 5},  {"1.5", 1},  {"1e3", 1},
      {">10k ", 0},   {"abc", 0}, {"", 0},     {"   ", 0},  {"-", 0},
      {"+", 0},       {"\t5", 0}, {"-$10", 0}, {"+$10", 0}, {"$", 0},
      {"--5", 0},     {"1 2", 1}, {"$1G", 1},  {"$G1", 0},  {"$1 ", 1},
      {"12\xB2", 12}, {"-x", 0},  {"+-1", 0},  {" -$", 0},  {"2147483649x", -2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseInteger(c.text), c.value);
  }
}

// Ten decimal digits wrap as 32-bit arithmetic does: 2147483649 becomes -2147483647, and
// "-2147483649" negates that to 2147483647. Hex keeps at most eight digits after leading zeros
// ("$FFFFFFFFF" is -1), while "$0000000000000010" above still reads 16.
TEST(ParseIntegerTest, WrapsAroundAsThirtyTwoBitsDo) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"2147483648", -2147483647 - 1}, {"-2147483648", -2147483647 - 1},
      {"2147483649", -2147483647},     {"-2147483649", 2147483647},
      {"2147483650", 214748365},  // the tenth digit would overflow: reading stops
      {"9999999999", 999999999},       {"-9999999999", 999999999},
      {"$100000000", 268435456},  // the ninth hex digit would overflow: reading stops
      {"$123456789", 0x12345678},      {"$FFFFFFFFF", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseInteger(c.text), c.value);
  }
}

// The string_view has length 4, so the zero byte is a character that stops reading, not the end of
// the text: only "12" is read.
TEST(ParseIntegerTest, ReadsTextsWithEmbeddedZeroBytes) {
  EXPECT_EQ(ParseInteger(std::string_view("12\0"
                                          "3",
                                          4)),
            12);
}

// ParseReal

struct RealCase {
  const char* text;
  // Compared bit for bit, so -0.0L and 0 are different expectations.
  long double value;
};

// Empty mantissas such as ".", "E5" and "-." read as a zero that keeps its sign. From exponent
// 5120 up the result is infinity whatever the mantissa, even "0e6000". At 5119 a zero mantissa
// still gives 0, and far below the range the result is a signed zero.
TEST(ParseRealTest, ReadsWellFormedTexts) {
  const RealCase cases[] = {
      {"12.5", 12.5L},
      {" 7", 7},
      {"-3", -3},
      {"+4.25", 4.25L},
      {"5.", 5},
      {".5", 0.5L},
      {".", 0},
      {"1e2", 100},
      {"2.5e+1", 25},
      {"5.e3", 5000},
      {"E5", 0},
      {"-0", -0.0L},
      {"-.", -0.0L},
      {"-E5", -0.0L},
      {"  -0.0e-7", -0.0L},
      {"1e6000", kInf},
      {"0e6000", kInf},
      {"-1e6000", -kInf},
      {"-0e6000", -kInf},
      {"1e5120", kInf},
      {"0e5119", 0},
      {"1e-6000", 0},
      {"-1e-6000", -0.0L},
      {"1e-5120", 0},
      {"1e-5119", 0},
      {"1e-4951", 0},
      {"0.25E1", 2.5L},
      {"1e99999999999999999999999999", kInf},
      {"1e-99999999999999999999999999", 0},
      {"18446744073709551615", 18446744073709551615.0L},
  };
  // BitsOf shows a negative zero, the sign of an infinity and a last-bit difference.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BitsOf(ParseReal(c.text)), BitsOf(c.value));
  }
}

// A malformed text gives the digits read so far as one integer, with point, exponent and sign
// dropped. For example, "12.5 " and "-12.5x" both give 125. A bad exponent part counts too: "1e5 "
// gives 1, and "9e99999999999x" gives 9 without overflowing.
TEST(ParseRealTest, MalformedTextsGiveTheUnscaledUnsignedMantissa) {
  const RealCase cases[] = {
      {"12.5 ", 125}, {"-3x", 3},   {"5%", 5},    {"2.5%", 25},  {"1,5", 1},
      {"1.2.3", 12},  {"1e", 1},    {"1e+", 1},   {"1e-", 1},    {"1.5e3x", 15},
      {"", 0},        {"   ", 0},   {"-", 0},     {"+", 0},      {"\t5", 0},
      {"1e5 ", 1},    {"1e5e5", 1}, {"1e--5", 1}, {"++1", 0},    {"-12.5x", 125},
      {"5e", 5},      {"-.5.", 5},  {"1 e5", 1},  {"0.001x", 1}, {"9e99999999999x", 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BitsOf(ParseReal(c.text)), BitsOf(c.value));
  }
}

TEST(ParseRealTest, MatchesTheProcedureInExactArithmetic) {
  // Computed by tests/model/extended_reference.py: mantissa digit by digit and each product
  // or quotient rounded to extended, with python3 fractions.
  const struct {
    const char* text;
    std::uint16_t sign_exponent;
    // The expected encoding, in the two parts FromBits and LongDoubleBits use.
    std::uint64_t significand;
  } cases[] = {
      {"1E-2", 0x3FF8, 0xA3D70A3D70A3D70A},  // the extended value nearest to 0.01
      {"0.1", 0x3FFB, 0xCCCCCCCCCCCCCCCD},
      {"0.3", 0x3FFD, 0x999999999999999A},
      {"99.95", 0x4005, 0xC7E6666666666666},
      {"123456789012345678901234567890", 0x405F, 0xC77487FB61B9F076},
      {"18446744073709551617", 0x403F, 0x8000000000000000},
      {"3.14159265358979323846264338327950288", 0x4000, 0xC90FDAA22168C236},
      {"1e4000", 0x73E6, 0xD1BA8323FE558C62},
      {"-2.5e-3", 0xBFF6, 0xA3D70A3D70A3D70A},
      {"123.456e-7", 0x3FEE, 0xCF1FF2C07AA4A3F3},
      {"1e4932", 0x7FFE, 0xD72CB2A95C7EF6CD},
      {"1.18973149535723176502e4932", 0x7FFE, 0xFFFFFFFFFFFFFFFC},
      {"1.5e-4940", 0x0000, 0x0000000994BB5593},
      {"3.6e-4951", 0x0000, 0x0000000000000001},
      {"1e308", 0x43FE, 0x8E679C2F5E44FF8F},
      {"4.9406564584124654e-324", 0x3BCC, 0xFFFFFFFFFFFFFF64},
      {"7e-4000", 0x0C1A, 0x88B5C51585510507},
      {"12345678901234567890123e-300", 0x3C63, 0xE0197A9E43929877},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BitsOf(ParseReal(c.text)), (LongDoubleBits{c.sign_exponent, c.significand}));
  }
}

// Both a scaled value beyond the largest extended ("2e4932") and a mantissa too long to hold raise
// EOverflow, with the text "Floating point overflow".
TEST(ParseRealTest, ValuesBeyondTheExtendedRangeOverflow) {
  const std::string thousands_of_nines(5000, '9');
  // In the last text, a mantissa far below one does not bring exponent 5119 back into range.
  const char* texts[] = {"1e5000", "1e5119", "2e4932", "-1e5000",
                         "0.000000000000000000000000000000001e5119"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    try {
      ParseReal(text);
      ADD_FAILURE() << "no fault";
    } catch (const EOverflow& fault) {
      EXPECT_STREQ(fault.what(), "Floating point overflow");
    }
  }
  // Five thousand nines exceed the range from the mantissa alone, with no exponent.
  EXPECT_THROW(ParseReal(thousands_of_nines), EOverflow);
  // The mantissa overflows while it is read, before the bad character is found.
  EXPECT_THROW(ParseReal(thousands_of_nines + "x"), EOverflow);
  // Fraction digits feed the same mantissa, so a leading point does not prevent the overflow.
  EXPECT_THROW(ParseReal("." + thousands_of_nines), EOverflow);
}

TEST(ParseRealTest, CountsEveryFractionDigit) {
  // 0.000...01 with 5000 zeros, scaled by 10^5000: 1 x 10^-1.
  const std::string text = "0." + std::string(5000, '0') + "1e5000";
  EXPECT_EQ(BitsOf(ParseReal(text)), (LongDoubleBits{0x3FFB, 0xCCCCCCCCCCCCCCCD}));
  // With no exponent, 6000 zeros before the 1 scale it below the range, and the text reads as
  // positive zero.
  EXPECT_EQ(BitsOf(ParseReal("0." + std::string(6000, '0') + "1")), BitsOf(0.0L));
}

// After the fault the control word holds the fixed setting checked below, not the word set before
// the call. InitFloatingPoint runs last so later tests do not inherit a changed word.
TEST(ParseRealTest, OverflowRestoresTheEnvironment) {
  fpu_control_t changed = 0x0A7F;  // upward, 53-bit precision, all masked
  _FPU_SETCW(changed);
  EXPECT_THROW(ParseReal("1e5000"), EOverflow);
  fpu_control_t word = 0;
  _FPU_GETCW(word);
  EXPECT_EQ(word & 0x0F3F, 0x033F);  // precision 64 bits, to nearest, all exceptions masked
  InitFloatingPoint();
}

// FormatInteger

TEST(FormatIntegerTest, WritesPlainDigits) {
  // FormatInteger writes an optional minus and plain digits, with no padding or grouping; the most
  // negative value appears in full.
  const struct {
    std::int32_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-1, "-1"},
      {7, "7"},
      {1000000, "1000000"},
      {2147483647, "2147483647"},
      {-2147483647 - 1, "-2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatInteger(c.value), c.text);
  }
}

// FormatGeneral3

struct FormatCase {
  const char* name;
  long double value;
  const char* text;
};

// The nearest extended values, from tests/model/extended_reference.py.
const long double kNearest99_95 = FromBits(0x4005, 0xC7E6666666666666);
const long double kNearest1_005 = FromBits(0x3FFF, 0x80A3D70A3D70A3D7);
const long double kNearest0_00009995 = FromBits(0x3FF1, 0xD19C3F66475CB5E3);

// Ties round away from zero, not to even: 10.25 gives "10.3", 1.125 gives "1.13", 100.5 gives
// "101" and -1.125 gives "-1.13". The stored value decides, so 99.95f (just below) gives "99.9"
// and the double (just above) gives "100". 1.005 as a double gives "1" once trailing zeros go. A
// rounding carry changes the form: 999.5 becomes "1E3", and the extended 0.00009995 becomes fixed
// "0.0001". Infinities and NaNs lose their sign, and -0 writes "0".
TEST(FormatGeneral3Test, WorkedExamples) {
  const FormatCase cases[] = {
      {"0", 0, "0"},
      {"-0", -0.0L, "0"},
      {"5", 5, "5"},
      {"7", 7, "7"},
      {"-7", -7, "-7"},
      {"5.25", 5.25L, "5.25"},
      {"0.5", 0.5L, "0.5"},
      {"-3.456", -3.456L, "-3.46"},
      {"12.345", 12.345L, "12.3"},
      {"12.5", 12.5L, "12.5"},
      {"10.25", 10.25L, "10.3"},
      {"1.125", 1.125L, "1.13"},
      {"-1.125", -1.125L, "-1.13"},
      {"100.5", 100.5L, "101"},
      {"0.03125", 0.03125L, "0.0313"},
      {"0.125", 0.125L, "0.125"},
      {"66.666666", 66.666666L, "66.7"},
      {"99.95 single", 99.95f, "99.9"},
      {"99.95 double", 99.95, "100"},
      {"99.95 extended", kNearest99_95, "100"},
      {"1.005 extended", kNearest1_005, "1.01"},
      {"1.005 double", 1.005, "1"},
      {"123.4", 123.4L, "123"},
      {"999.4", 999.4L, "999"},
      {"999.5", 999.5L, "1E3"},
      {"999.6", 999.6L, "1E3"},
      {"1000", 1000, "1E3"},
      {"1234", 1234, "1.23E3"},
      {"12345.678", 12345.678L, "1.23E4"},
      {"99999", 99999, "1E5"},
      {"123456789", 123456789, "1.23E8"},
      {"1E10", 1E10L, "1E10"},
      {"-100", -100, "-100"},
      {"0.001", 0.001L, "0.001"},
      {"0.0001", 0.0001L, "0.0001"},
      {"0.0001234", 0.0001234L, "0.000123"},
      {"0.00009995 extended", kNearest0_00009995, "0.0001"},
      {"0.00009994", 0.00009994L, "9.99E-5"},
      {"0.00001", 0.00001L, "1E-5"},
      {"-0.00001", -0.00001L, "-1E-5"},
      {"0.0000123", 0.0000123L, "1.23E-5"},
      {"0.000001", 0.000001L, "1E-6"},
      {"1.5E-7", 1.5E-7L, "1.5E-7"},
      {"inf", kInf, "INF"},
      {"-inf", -kInf, "INF"},
      {"nan", kNaN, "NAN"},
      {"-nan", -kNaN, "NAN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatGeneral3(c.value), c.text);
  }
}

TEST(FormatGeneral3Test, ExampleValuesAreTheOnesNamed) {
  // The single and double values the examples name, written out exactly.
  EXPECT_EQ(static_cast<long double>(99.95f), 99.9499969482421875L);
  // The double just above 99.95 is why it rounds up to "100".
  EXPECT_EQ(static_cast<long double>(99.95), 99.9500000000000028421709430404007434844970703125L);
  // The double just below 1.005 is why it rounds down to "1".
  EXPECT_EQ(static_cast<long double>(1.005), 1.00499999999999989341858963598497211933135986328125L);
  // The compiler's own rounding of the decimal literals agrees with the reference.
  EXPECT_EQ(BitsOf(99.95L), BitsOf(kNearest99_95));
  EXPECT_EQ(BitsOf(1.005L), BitsOf(kNearest1_005));
}

// ScopedDecimalSeparator changes the character for its scope only. Fixed and exponent mantissas
// both use it, while "E" and the exponent's sign stay as they are.
TEST(FormatGeneral3Test, WritesTheDecimalSeparator) {
  {
    const ScopedDecimalSeparator comma(',');
    const FormatCase cases[] = {
        {"12.5", 12.5L, "12,5"},
        {"1234", 1234, "1,23E3"},
        {"0.5", 0.5L, "0,5"},
        {"-1.5E-7", -1.5E-7L, "-1,5E-7"},
        {"5", 5, "5"},
        {"1E3", 1000, "1E3"},
        {"0.0001234", 0.0001234L, "0,000123"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(FormatGeneral3(c.value), c.text);
    }
  }
  // Once the scoped separator is destroyed, the point is written again.
  EXPECT_EQ(FormatGeneral3(12.5L), "12.5");
}

TEST(FormatGeneral3Test, MatchesTheAlgorithmInExactArithmetic) {
  // Computed by tests/model/extended_reference.py with python3 fractions: the extremes of the
  // format, values whose exponent estimate is one too high or too low, and random ones.
  const struct {
    std::uint16_t sign_exponent;
    std::uint64_t significand;
    const char* text;
  } cases[] = {
      {0x7FFE, 0xFFFFFFFFFFFFFFFF, "1.19E4932"},  // largest finite
      {0xFFFE, 0xFFFFFFFFFFFFFFFF, "-1.19E4932"},
      {0x0001, 0x8000000000000000, "3.36E-4932"},  // smallest normal
      {0x0000, 0x0000000000000001, "3.65E-4951"},  // smallest subnormal
      {0x0000, 0x8000000000000000, "3.36E-4932"},  // pseudo-denormal: the smallest normal
      {0x0000, 0x7FFFFFFFFFFFFFFF, "3.36E-4932"},  // largest subnormal
      {0x3D56, 0x8000000000000000, "9.97E-206"},   // 2^-681: only 17 digits
      {0x3D5A, 0xFFFFFFFFFFFFFFFF, "3.19E-204"},
      {0x3FFF, 0x8000000000000000, "1"},
      {0x403A, 0xDE0B6B3A76400000, "1E18"},
      {0x403A, 0xDE0B6B3A763FFFFF, "1E18"},
      {0x4039, 0xDE0B6B3A763FFFFF, "5E17"},
      {0xA122, 0xA65BEDA9CF0C26EF, "-4.74E-2379"},
      {0xDBF0, 0xD5AC0ECD5E6A0A2E, "-3.09E2153"},
      {0x1DA6, 0x9FCFB9809823BEB1, "1.38E-2647"},
      {0x341B, 0x958D003D9A0B2361, "5.4E-917"},
      {0x0FF9, 0xB3F5F28807F0CBD4, "1.93E-3701"},
      {0x806D, 0xCCC346363C234038, "-1.75E-4899"},
      {0xE999, 0xE68DC8F46A423CF9, "-1.68E3206"},
      {0x68BD, 0xF65890E0F94855D0, "1.06E3140"},
      {0xB4D0, 0x8E46C215B5FA5B0C, "-1.57E-862"},
      {0xAF69, 0xE088155F476354B6, "-1.18E-1278"},
      {0x6ABF, 0xE04AF42ADA0AEA0E, "5.2E3294"},
      {0x2A1D, 0xE7FD4C1E84D0C3F0, "7.73E-1687"},
      {0x8C34, 0xEA42ED19AA5BF365, "-8.05E-3992"},
      {0xAA64, 0x9DD257D50F4BF777, "-1.24E-1665"},
      {0x578E, 0x8FF191F0FED5CE26, "3.65E1815"},
      {0xDB5D, 0xD59D7E7902C89680, "-1.73E2109"},
      {0x799D, 0xBF91ED953CC89B41, "2.33E4440"},
      {0xAFA8, 0xA5609BE3C444A62E, "-7.99E-1260"},
      {0x5F1D, 0xC3432C6BC8FD442E, "1.54E2398"},
      {0x4FEB, 0xF42DE49BBBB458D3, "1.9E1227"},
      {0xCF9C, 0x962D85C62293D03E, "-1.93E1203"},
      {0x6DEE, 0xD07A4F34F2E25394, "1.06E3540"},
      {0xB82E, 0xE03C161677A22873, "-7.63E-603"},
      {0x09FD, 0xB8CCDE1E498E0B0D, "1.31E-4162"},
      {0x400F, 0xAF862CEC6965C425, "8.99E4"},
      {0x4002, 0x8ECB476F9F61D62F, "8.92"},
      {0x400C, 0xE00FB75E12400DFA, "1.43E4"},
      {0xC00A, 0xC9A7A58CB216749A, "-3.23E3"},
      {0x4007, 0xB173F9F7B59ECF10, "355"},
      {0x3FFD, 0xA5C8E40952A69AC0, "0.324"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Exact strings, so the estimate of the exponent must be corrected when one too high or too
    // low.
    EXPECT_EQ(FormatGeneral3(FromBits(c.sign_exponent, c.significand)), c.text);
  }
}

// Each of these encodings writes "NAN". This includes the pseudo-infinity, whose exponent field
// matches an infinity's yet which does not write "INF".
TEST(FormatGeneral3Test, EncodingsTheProcessorRefusesAreNotNumbers) {
  EXPECT_EQ(FormatGeneral3(FromBits(0x3FFF, 0x4000000000000000)), "NAN");  // unnormal
  EXPECT_EQ(FormatGeneral3(FromBits(0x7FFF, 0x0000000000000000)), "NAN");  // pseudo-infinity
  EXPECT_EQ(FormatGeneral3(FromBits(0xFFFF, 0x4000000000000001)), "NAN");  // pseudo-NaN
}

// Even the extremes of the range raise no exception. The whole control word is compared here
// without a mask, unlike the parse and rounding fault tests.
TEST(FormatGeneral3Test, FormattingRaisesNothingAndLeavesTheEnvironment) {
  fpu_control_t before = 0;
  _FPU_GETCW(before);
  EXPECT_NO_THROW(FormatGeneral3(std::numeric_limits<long double>::max()));
  EXPECT_NO_THROW(FormatGeneral3(std::numeric_limits<long double>::denorm_min()));
  fpu_control_t after = 0;
  _FPU_GETCW(after);
  EXPECT_EQ(after, before);
}

// RoundEven

TEST(RoundEvenTest, RoundsHalvesToEven) {
  // Ties go to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2), while the values one step
  // either side of 2.5 round to the nearer integer. -2147483648.5 is accepted because its tie goes
  // to the even -2147483648, which fits.
  const struct {
    long double value;
    std::int32_t rounded;
  } cases[] = {
      {0.5L, 0},
      {1.5L, 2},
      {2.5L, 2},
      {3.5L, 4},
      {-2.5L, -2},
      {-3.5L, -4},
      {999.5L, 1000},
      {std::nextafter(2.5L, 3.0L), 3},
      {std::nextafter(2.5L, 2.0L), 2},
      {-0.0L, 0},
      {62.5L, 62},
      {437.5L, 438},
      {2147483647.4L, 2147483647},
      {-2147483648.5L, -2147483647 - 1},
      {-2147483648.4L, -2147483647 - 1},
      {std::numeric_limits<long double>::denorm_min(), 0},
  };
  for (const auto& c : cases) {
    // The trace is a double, so both nextafter cases print as 2.5.
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(RoundEven(c.value), c.rounded);
  }
}

// Results outside 32 bits, infinities, NaNs and the unnormal all raise EInvalidOp. 2147483647.5 is
// refused because its tie goes to the even 2147483648, one past the largest int32.
TEST(RoundEvenTest, ResultsOutsideThirtyTwoBitsAreInvalid) {
  const long double values[] = {
      2147483647.5L, -2147483648.6L,
      2147483648.0L, -2147483649.0L,
      1e300L,        -1e4000L,
      kInf,          -kInf,
      kNaN,          FromBits(0x3FFF, 0x4000000000000000),  // unnormal
  };
  for (const long double value : values) {
    SCOPED_TRACE(static_cast<double>(value));
    try {
      RoundEven(value);
      ADD_FAILURE() << "no fault";
    } catch (const EInvalidOp& fault) {
      EXPECT_STREQ(fault.what(), "Invalid floating point operation");
    }
  }
}

TEST(RoundEvenTest, FaultRestoresTheEnvironment) {
  fpu_control_t changed = 0x0A7F;  // upward, 53-bit precision, all masked
  _FPU_SETCW(changed);
  // The changed word asked for upward rounding, yet the fault resets it.
  EXPECT_THROW(RoundEven(kInf), EInvalidOp);
  fpu_control_t word = 0;
  _FPU_GETCW(word);
  EXPECT_EQ(word & 0x0F3F, 0x033F);  // precision 64 bits, to nearest, all exceptions masked
  // A tie after the fault still goes to even (2, not the 3 upward rounding would give), which
  // shows the reset word is in effect.
  EXPECT_EQ(RoundEven(2.5L), 2);
  // Puts the floating-point setup back for the tests that follow.
  InitFloatingPoint();
}

}  // namespace
}  // namespace lumaq
