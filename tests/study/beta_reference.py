#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Lumaq developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reference values of the beta distribution function for beta_distribution_test.cpp.

I_x(a, b) by its hypergeometric series (Abramowitz and Stegun 26.5.23 with 15.1.1), in
Python's doubles, a different way from the program's continued fraction:

    I_x(a, b) = x^a (1 - x)^b / (a B(a, b)) * sum_n (a + b)_n / (a + 1)_n x^n

For x above the mean the symmetry I_x(a, b) = 1 - I_{1-x}(b, a) keeps the series short.
Prints one C++ table row per case: {a, b, x, I}.
"""
import math

CASES = [
    (2.5, 7.3, 0.2),
    (8.4, 131.6, 0.05),
    (8.4, 131.6, 0.09),
    (0.3, 12.0, 0.001),
    (50.5, 50.5, 0.45),
    (131.6, 8.4, 0.97),
    (1.7, 0.6, 0.9),
    (3.0, 400.0, 0.004),
]


def series(a, b, x):
    log_front = a * math.log(x) + b * math.log1p(-x) - math.log(a) - (
        math.lgamma(a) + math.lgamma(b) - math.lgamma(a + b))
    total, term, n = 1.0, 1.0, 0
    while True:
        term *= (a + b + n) / (a + 1 + n) * x
        n += 1
        total += term
        if term < 1e-18 * total:
            break
    return math.exp(log_front) * total


def cdf(a, b, x):
    if x <= a / (a + b):
        return series(a, b, x)
    return 1 - series(b, a, 1 - x)


for a, b, x in CASES:
    print("    {%rL, %rL, %rL, %.17g}," % (a, b, x, cdf(a, b, x)))
