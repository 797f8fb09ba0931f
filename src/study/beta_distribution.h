// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The beta distribution of a yearly rate, given by its mean and standard deviation.
#pragma once

#include <optional>

namespace lumaq {

struct BetaShape {
  long double alpha = 0;
  long double beta = 0;
};

// The shape of the beta distribution with mean `mean` (0 < mean < 1) and standard deviation
// `sd` (0 < sd < sqrt(mean (1 - mean))): alpha = mean c, beta = (1 - mean) c with
// c = mean (1 - mean) / sd^2 - 1. None when no beta distribution has them.
std::optional<BetaShape> BetaShapeOf(long double mean, long double sd);

// The largest standard deviation a beta distribution of that mean approaches (never reaches):
// sqrt(mean (1 - mean)).
long double BetaSdLimit(long double mean);

// The distribution function I_x(alpha, beta), the regularized incomplete beta function, in
// extended: 0 for x <= 0, 1 for x >= 1. Its continued fraction (modified Lentz) on the side
// where it converges quickly, with the other side by symmetry; the prefactor from lgammal_r.
long double BetaCdf(long double x, const BetaShape& shape);

}  // namespace lumaq
