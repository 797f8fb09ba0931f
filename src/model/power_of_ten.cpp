// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/power_of_ten.h"

#include <limits>

namespace lumaq {

namespace {

// The compiler rounds each literal to the nearest extended value; the tests check every bit.
constexpr Extended kTenToThe[32] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L,
};
constexpr Extended kTenToThe32Times[16] = {
    1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L,
    1e256L, 1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L,
};
constexpr Extended kTenToThe512Times[10] = {
    1e0L, 1e512L, 1e1024L, 1e1536L, 1e2048L, 1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L,
};

}  // namespace

Extended TenToThe(int a) { return kTenToThe[a]; }
Extended TenToThe32Times(int b) { return kTenToThe32Times[b]; }
Extended TenToThe512Times(int c) { return kTenToThe512Times[c]; }

Extended ScaleByPowerOfTen(Extended mantissa, int scale) {
  if (scale == 0) return mantissa;
  if (scale >= kScaleLimit) return std::numeric_limits<Extended>::infinity();
  if (scale <= -kScaleLimit) return 0;
  const int magnitude = scale < 0 ? -scale : scale;
  const int a = magnitude % 32;
  const int b = magnitude / 32 % 16;
  const int c = magnitude / 512;
  // Multiply (or divide) by the small factor first, then by the larger ones.
  const auto apply = [scale](Extended value, Extended factor) {
    return scale > 0 ? Mul(value, factor) : Div(value, factor);
  };
  Extended value = apply(mantissa, kTenToThe[a]);
  if (b != 0) value = apply(value, kTenToThe32Times[b]);
  if (c != 0) value = apply(value, kTenToThe512Times[c]);
  return value;
}

}  // namespace lumaq
