// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/beta_distribution.h"

#include <math.h>  // lgammal_r, thread-safe

#include <cmath>

namespace lumaq {

namespace {

// The continued fraction of I_x(a, b) after its prefactor (Numerical Recipes' betacf), for
// x < (a + 1) / (a + b + 2), where it converges in O(sqrt(max(a, b))) terms.
long double BetaFraction(long double x, long double a, long double b) {
  // kTiny replaces any denominator that falls near zero in the modified Lentz method, so no step
  // divides by zero; kEpsilon ends the iteration once a step changes the value by less than about
  // long double's precision.
  constexpr long double kTiny = 1e-4000L;
  constexpr long double kEpsilon = 1e-19L;
  const long double qab = a + b, qap = a + 1, qam = a - 1;
  long double c = 1;
  long double d = 1 - qab * x / qap;
  if (std::fabs(d) < kTiny) d = kTiny;
  d = 1 / d;
  long double h = d;
  // Each pass applies one even and one odd term of the fraction; if 100000 passes do not converge,
  // the value reached so far is returned.
  for (int m = 1; m <= 100000; ++m) {
    const long double m2 = 2.0L * m;
    long double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
    d = 1 + aa * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1 + aa / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1 / d;
    h *= d * c;
    aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
    d = 1 + aa * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1 + aa / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1 / d;
    const long double step = d * c;
    h *= step;
    if (std::fabs(step - 1) < kEpsilon) break;
  }
  return h;
}

}  // namespace

std::optional<BetaShape> BetaShapeOf(long double mean, long double sd) {
  // Written as a negated test so that a NaN mean or sd is refused as well.
  if (!(mean > 0 && mean < 1 && sd > 0 && sd < BetaSdLimit(mean))) return std::nullopt;
  // For mean 0.5 and sd 0.1: c = 0.25 / 0.01 - 1 = 24, giving alpha = beta = 12.
  const long double c = mean * (1 - mean) / (sd * sd) - 1;
  // Rounding can leave c at or below 0 when sd is just under the limit.
  if (!(c > 0)) return std::nullopt;
  return BetaShape{mean * c, (1 - mean) * c};
}

long double BetaSdLimit(long double mean) { return std::sqrt(mean * (1 - mean)); }

long double BetaCdf(long double x, const BetaShape& shape) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  const long double a = shape.alpha, b = shape.beta;
  int sign = 0;  // the gamma functions' arguments are positive
  // The log of x^a (1 - x)^b / B(a, b); log1p keeps ln(1 - x) accurate for small x.
  const long double log_front = lgammal_r(a + b, &sign) - lgammal_r(a, &sign) -
                                lgammal_r(b, &sign) + a * std::log(x) + b * std::log1p(-x);
  const long double front = std::exp(log_front);
  if (x < (a + 1) / (a + b + 2)) return front * BetaFraction(x, a, b) / a;
  // Past the switch point, the symmetry I_x(a, b) = 1 - I_{1-x}(b, a) puts the fraction back on
  // its fast side.
  return 1 - front * BetaFraction(1 - x, b, a) / b;
}

}  // namespace lumaq
