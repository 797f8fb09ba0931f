// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The standard normal distribution, for the Gaussian copula that couples the years' mortality
// and births.
#pragma once

namespace lumaq {

// Phi(z) = erfc(-z / sqrt(2)) / 2, in extended.
long double NormalCdf(long double z);

// The z with Phi(z) = p, for 0 < p < 1: Acklam's rational approximation (relative error below
// 1.2e-9), then one Halley step on NormalCdf, which leaves it within a few units of the
// extended format's last place.
long double NormalQuantile(long double p);

}  // namespace lumaq
