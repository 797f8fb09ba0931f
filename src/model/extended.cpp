// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/extended.h"

#include <fpu_control.h>  // _FPU_SETCW
#include <cmath>

namespace lumaq {

void InitFloatingPoint() {
  // 0x037F: all six exceptions masked, 64-bit precision, round to nearest.
  fpu_control_t word = _FPU_MASK_IM | _FPU_MASK_DM | _FPU_MASK_ZM | _FPU_MASK_OM | _FPU_MASK_UM |
                       _FPU_MASK_PM | _FPU_EXTENDED | _FPU_RC_NEAREST | 0x40;
  _FPU_SETCW(word);
}

void RaiseInvalidOp() {
  InitFloatingPoint();
  throw EInvalidOp();
}
void RaiseZeroDivide() {
  InitFloatingPoint();
  throw EZeroDivide();
}
void RaiseOverflow() {
  InitFloatingPoint();
  throw EOverflow();
}

namespace {

// A NaN born of non-NaN operands is an invalid operation; an infinity born of finite operands
// is an overflow.
Extended Checked(Extended result, Extended a, Extended b) {
  if (std::isnan(result) && !std::isnan(a) && !std::isnan(b)) RaiseInvalidOp();
  if (std::isinf(result) && std::isfinite(a) && std::isfinite(b)) RaiseOverflow();
  return result;
}

}  // namespace

Extended Add(Extended a, Extended b) { return Checked(a + b, a, b); }
Extended Sub(Extended a, Extended b) { return Checked(a - b, a, b); }
Extended Mul(Extended a, Extended b) { return Checked(a * b, a, b); }

Extended Div(Extended a, Extended b) {
  if (b == 0 && std::isfinite(a) && a != 0) RaiseZeroDivide();
  return Checked(a / b, a, b);
}

float StoreSingle(Extended value) {
  const float stored = static_cast<float>(value);
  if (std::isinf(stored) && std::isfinite(value)) RaiseOverflow();
  return stored;
}

double StoreDouble(Extended value) {
  const double stored = static_cast<double>(value);
  if (std::isinf(stored) && std::isfinite(value)) RaiseOverflow();
  return stored;
}

}  // namespace lumaq
