// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/normal_distribution.h"

#include <cmath>

namespace lumaq {

// Using erfc of the negated, scaled argument instead of 1 + erf keeps the relative precision of
// small results far in the lower tail.
long double NormalCdf(long double z) {
  return 0.5L * std::erfc(-z / 1.41421356237309504880168872420969808L);
}

// A rational approximation gives a first x, split into a central region and two tails at kLow, and
// one Halley step then refines it. For p = 0.5, q is 0, so x is 0 and e is 0, and 0 is returned.
long double NormalQuantile(long double p) {
  // Acklam's coefficients.
  constexpr long double a[] = {-3.969683028665376e+01L, 2.209460984245205e+02L,
                               -2.759285104469687e+02L, 1.383577518672690e+02L,
                               -3.066479806614716e+01L, 2.506628277459239e+00L};
  constexpr long double b[] = {-5.447609879822406e+01L, 1.615858368580409e+02L,
                               -1.556989798598866e+02L, 6.680131188771972e+01L,
                               -1.328068155288572e+01L};
  constexpr long double c[] = {-7.784894002430293e-03L, -3.223964580411365e-01L,
                               -2.400758277161838e+00L, -2.549732539343734e+00L,
                               4.374664141464968e+00L,  2.938163982698783e+00L};
  constexpr long double d[] = {7.784695709041462e-03L, 3.224671290700398e-01L,
                               2.445134137142996e+00L, 3.754408661907416e+00L};
  constexpr long double kLow = 0.02425L;
  long double x;
  if (p < kLow) {
    // In the lower tail the approximation works in q = sqrt(-2 ln p), which grows as p nears 0.
    const long double q = std::sqrt(-2 * std::log(p));
    x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
  } else if (p <= 1 - kLow) {
    const long double q = p - 0.5L;
    const long double r = q * q;
    x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
        (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
  } else {
    // The upper tail mirrors the lower one: it uses the same q form on 1 - p, computed through
    // log1p, and flips the sign.
    const long double q = std::sqrt(-2 * std::log1p(-p));
    x = -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
  }
  // Halley's step: e = Phi(x) - p over the density.
  constexpr long double kSqrtTwoPi = 2.50662827463100050241576528481104525L;
  const long double e = NormalCdf(x) - p;
  // u is the error divided by the normal density at x, and the return line applies Halley's
  // correction for that error.
  const long double u = e * kSqrtTwoPi * std::exp(x * x / 2);
  return x - u / (1 + x * u / 2);
}

}  // namespace lumaq
