// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Real arithmetic of the model: the x87 80-bit extended format with the three enabled faults.
//
// Every formula of the model is written with these helpers so that each operation rounds to
// extended exactly once and raises the fault the hardware would raise with the faults unmasked.
// Faults are found by checking operands and results (the x87 runs with every exception masked),
// so no trap handler and no flag test can be moved across the arithmetic by the compiler.
#pragma once

#include <cmath>
#include <stdexcept>

namespace lumaq {

using Extended = long double;
static_assert(sizeof(Extended) >= 10 && __LDBL_MANT_DIG__ == 64,
              "long double must be the x87 80-bit extended format");

// The family of floating-point faults; what() is the message the error box shows.
struct EMathError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
struct EInvalidOp : EMathError {
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};
struct EZeroDivide : EMathError {
  EZeroDivide() : EMathError("Floating point division by zero") {}
};
struct EOverflow : EMathError {
  EOverflow() : EMathError("Floating point overflow") {}
};
// Never raised: underflow is masked and gives subnormals or zero.
struct EUnderflow : EMathError {
  EUnderflow() : EMathError("Floating point underflow") {}
};

// Sets the x87 control word: 64-bit significand, round to nearest even, all exceptions masked.
// Called at start-up and again before every fault is thrown.
void InitFloatingPoint();

// Throw the fault after restoring the floating-point environment.
[[noreturn]] void RaiseInvalidOp();
[[noreturn]] void RaiseZeroDivide();
[[noreturn]] void RaiseOverflow();

// A NaN born of non-NaN operands is an invalid operation; an infinity born of finite operands
// is an overflow.
inline Extended CheckedResult(Extended result, Extended a, Extended b) {
  if (std::isnan(result) && !std::isnan(a) && !std::isnan(b)) RaiseInvalidOp();
  if (std::isinf(result) && std::isfinite(a) && std::isfinite(b)) RaiseOverflow();
  return result;
}

// Each returns the exact result rounded once to extended; they throw EInvalidOp for 0/0,
// inf-inf, 0*inf and inf/inf, EZeroDivide for finite nonzero / 0, EOverflow for a finite
// result beyond the extended range. NaN operands propagate quietly. Inline, since the yearly
// statistics of a small population cost as much as its draws.
inline Extended Add(Extended a, Extended b) { return CheckedResult(a + b, a, b); }
inline Extended Sub(Extended a, Extended b) { return CheckedResult(a - b, a, b); }
inline Extended Mul(Extended a, Extended b) { return CheckedResult(a * b, a, b); }
inline Extended Div(Extended a, Extended b) {
  if (b == 0 && std::isfinite(a) && a != 0) RaiseZeroDivide();
  return CheckedResult(a / b, a, b);
}

// Stores into a single or a double, rounding to nearest even. A finite value whose rounded
// magnitude exceeds the format's range throws EOverflow (and the caller's destination stays
// unchanged, since nothing is returned); infinities and NaNs store without a fault.
inline float StoreSingle(Extended value) {
  const float stored = static_cast<float>(value);
  if (std::isinf(stored) && std::isfinite(value)) RaiseOverflow();
  return stored;
}
inline double StoreDouble(Extended value) {
  const double stored = static_cast<double>(value);
  if (std::isinf(stored) && std::isfinite(value)) RaiseOverflow();
  return stored;
}

}  // namespace lumaq
