// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/extended.h"

#include <gtest/gtest.h>

#include <fpu_control.h>  // _FPU_GETCW, _FPU_SETCW
#include <cmath>
#include <cstring>
#include <limits>

namespace lumaq {
namespace {

constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
constexpr Extended kMax = std::numeric_limits<Extended>::max();

TEST(ExtendedTest, InvalidOperationsFault) {
  EXPECT_THROW(Div(0, 0), EInvalidOp);
  EXPECT_THROW(Sub(kInf, kInf), EInvalidOp);
  EXPECT_THROW(Add(kInf, -kInf), EInvalidOp);
  EXPECT_THROW(Mul(0, kInf), EInvalidOp);
  EXPECT_THROW(Div(kInf, -kInf), EInvalidOp);
}

TEST(ExtendedTest, FiniteNonzeroOverZeroIsZeroDivide) {
  EXPECT_THROW(Div(1, 0), EZeroDivide);
  EXPECT_THROW(Div(-5, -0.0L), EZeroDivide);
  EXPECT_EQ(Div(kInf, 0), kInf);  // an infinity divided by zero stays infinite
}

TEST(ExtendedTest, FiniteResultBeyondRangeOverflows) {
  EXPECT_THROW(Mul(kMax, 2), EOverflow);
  EXPECT_THROW(Add(kMax, kMax), EOverflow);
  EXPECT_THROW(Div(kMax, 0.5L), EOverflow);
  EXPECT_EQ(Mul(kInf, 2), kInf);  // infinities are exact: no fault
}

TEST(ExtendedTest, MessagesAreThoseOfTheErrorBox) {
  EXPECT_STREQ(EInvalidOp().what(), "Invalid floating point operation");
  EXPECT_STREQ(EZeroDivide().what(), "Floating point division by zero");
  EXPECT_STREQ(EOverflow().what(), "Floating point overflow");
  EXPECT_STREQ(EUnderflow().what(), "Floating point underflow");
}

TEST(ExtendedTest, OperationsRoundToExtendedOnce) {
  // 1 + 2^-64 is not representable with a 64-bit significand: a tie that rounds to even 1.
  EXPECT_EQ(Add(1, std::ldexp(1.0L, -64)), 1.0L);
  EXPECT_EQ(Add(1, std::ldexp(1.0L, -63)), 1.0L + std::ldexp(1.0L, -63));
  EXPECT_EQ(Sub(1, std::ldexp(1.0L, -65)), 1.0L);  // tie below 1 goes to even 1
}

TEST(ExtendedTest, StoresRoundToNearestAndOverflowOnlyWhenFinite) {
  EXPECT_EQ(StoreSingle(0.1L), 0.1f);
  EXPECT_EQ(StoreDouble(0.1L), 0.1);
  EXPECT_THROW(StoreSingle(3.5e38L), EOverflow);
  EXPECT_EQ(StoreSingle(3.4028235e38L), std::numeric_limits<float>::max());
  EXPECT_THROW(StoreDouble(1e309L), EOverflow);
  EXPECT_EQ(StoreSingle(kInf), std::numeric_limits<float>::infinity());
  EXPECT_EQ(StoreDouble(-kInf), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(StoreSingle(1e-50L), 0.0f);  // underflow is silent
}

// Each fault puts back the model's environment (0x037F: 64-bit significand, round to nearest,
// all exceptions masked), whatever a library left in the control word before.
TEST(ExtendedTest, EnvironmentRestoredAfterAFault) {
  constexpr fpu_control_t kModelWord = 0x037F;
  // 53-bit significand, rounding upward (so an overflow still gives +inf).
  constexpr fpu_control_t kForeignWord =
      (kModelWord & ~(_FPU_EXTENDED | _FPU_RC_ZERO)) | _FPU_DOUBLE | _FPU_RC_UP;
  struct Case {
    const char* fault;
    void (*raise)();
  };
  const Case kCases[] = {
      {"zero divide", [] { (void)Div(1, 0); }},
      {"overflow", [] { (void)Mul(std::numeric_limits<Extended>::max(), 2); }},
      {"store overflow", [] { (void)StoreSingle(1e39L); }},
  };
  struct RestoreAtEnd {
    ~RestoreAtEnd() { InitFloatingPoint(); }
  } restore;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.fault);
    fpu_control_t word = kForeignWord;
    _FPU_SETCW(word);
    _FPU_GETCW(word);
    ASSERT_EQ(word, kForeignWord);  // the change took hold
    EXPECT_THROW(c.raise(), EMathError);
    _FPU_GETCW(word);
    EXPECT_EQ(word, kModelWord);
    // Full precision in force again: 1/3 carries 64 significant bits.
    const Extended third = Div(1, 3);
    EXPECT_NE(static_cast<Extended>(static_cast<double>(third)), third);
  }
}

}  // namespace
}  // namespace lumaq
