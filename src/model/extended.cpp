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

}  // namespace lumaq
