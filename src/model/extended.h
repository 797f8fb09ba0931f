// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Real arithmetic of the model: the x87 80-bit extended format with the three enabled faults.
//
// Every formula of the model is written with these helpers so that each operation rounds to
// extended exactly once and raises the fault the hardware would raise with the faults unmasked.
// Faults are found by checking operands and results (the x87 runs with every exception masked),
// so no trap handler and no flag test can be moved across the arithmetic by the compiler.
#pragma once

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

// Each returns the exact result rounded once to extended; they throw EInvalidOp for 0/0,
// inf-inf, 0*inf and inf/inf, EZeroDivide for finite nonzero / 0, EOverflow for a finite
// result beyond the extended range. NaN operands propagate quietly.
Extended Add(Extended a, Extended b);
Extended Sub(Extended a, Extended b);
Extended Mul(Extended a, Extended b);
Extended Div(Extended a, Extended b);

// Stores into a single or a double, rounding to nearest even. A finite value whose rounded
// magnitude exceeds the format's range throws EOverflow (and the caller's destination stays
// unchanged, since nothing is returned); infinities and NaNs store without a fault.
float StoreSingle(Extended value);
double StoreDouble(Extended value);

// Throw the fault after restoring the floating-point environment.
[[noreturn]] void RaiseInvalidOp();
[[noreturn]] void RaiseZeroDivide();
[[noreturn]] void RaiseOverflow();

}  // namespace lumaq
