// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The power-of-ten procedure shared by ParseReal and FormatGeneral3, and its factors.
//
// A scale S with 0 < |S| < 5120 is written a + 32b + 512c; the value is multiplied (or divided)
// by 10^a, 10^(32b) and 10^(512c) in that order, each result rounded to extended.
#pragma once

#include "model/extended.h"

namespace lumaq {

// The scales at and beyond which the value is infinite (S >= 5120) or zero (S <= -5120).
inline constexpr int kScaleLimit = 5120;

// M x 10^S: factors 10^a (a < 32, exact up to 10^27), 10^(32b) and 10^(512c) as the nearest
// extended values, each product or quotient rounded to extended. S >= 5120 gives +inf,
// S <= -5120 gives 0. Throws EOverflow when a product overflows.
Extended ScaleByPowerOfTen(Extended mantissa, int scale);

// 10^a for a = 0..31: exact up to 10^27, the nearest extended value above that.
Extended TenToThe(int a);
// 10^(32b) for b = 0..15, the nearest extended value (b = 0 gives 1).
Extended TenToThe32Times(int b);
// 10^(512c) for c = 0..9, the nearest extended value (c = 0 gives 1).
Extended TenToThe512Times(int c);

}  // namespace lumaq
