#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Lumaq developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Independent reference values for the number text tests, computed with exact rationals.

Every extended value is given as its 80-bit encoding: the sign and biased exponent (16 bits)
and the 64-bit significand with its explicit integer bit. Run it and paste what it prints into
number_text_test.cpp / power_of_ten_test.cpp; nothing here shares code with the program.

    python3 tests/model/extended_reference.py
"""
from fractions import Fraction
import random
import re

BIAS = 16383
MIN_EXP = 1 - BIAS  # exponent of the smallest normal number
LARGEST = (2**64 - 1) * Fraction(2) ** (BIAS - 63)


class Overflow(Exception):
    pass


def floor_log2(a):
    """e with 2^e <= a < 2^(e+1), for a positive rational a."""
    e = a.numerator.bit_length() - a.denominator.bit_length()
    while Fraction(2) ** e > a:
        e -= 1
    while Fraction(2) ** (e + 1) <= a:
        e += 1
    return e


def to_extended(q):
    """q rounded to the extended format, to nearest with ties to even; Overflow beyond range."""
    if q == 0:
        return Fraction(0)
    sign = -1 if q < 0 else 1
    a = abs(q)
    e = max(floor_log2(a), MIN_EXP)
    quantum = Fraction(2) ** (e - 63)
    n = round(a / quantum)  # Fraction.__round__ rounds half to even
    r = n * quantum
    if r > LARGEST:
        raise Overflow()
    return sign * r


def encode(v, negative_zero=False):
    """(sign and biased exponent, significand) of an extended value."""
    sign = 0x8000 if v < 0 or negative_zero else 0
    a = abs(v)
    if a == 0:
        return sign, 0
    e = floor_log2(a)
    if e < MIN_EXP:
        return sign, int(a / Fraction(2) ** (MIN_EXP - 63))
    sig = a / Fraction(2) ** (e - 63)
    assert sig.denominator == 1
    return sign | (e + BIAS), int(sig)


def decode(se, sig):
    e = se & 0x7FFF
    v = Fraction(sig) * Fraction(2) ** ((e if e else 1) - BIAS - 63)
    return -v if se & 0x8000 else v


def hexpair(se, sig):
    return f"0x{se:04X}, 0x{sig:016X}"


# The power-of-ten procedure: factors and scaling.
def factor(k):
    return to_extended(Fraction(10) ** k)


def scale(m, s):
    if s == 0:
        return m
    if s >= 5120:
        return "inf"
    if s <= -5120:
        return Fraction(0)
    n = abs(s)
    a, b, c = n % 32, n // 32 % 16, n // 512
    steps = [factor(a)] + ([factor(32 * b)] if b else []) + ([factor(512 * c)] if c else [])
    for f in steps:
        m = to_extended(m * f if s > 0 else m / f)
    return m


def parse_real(text):
    """Well-formed texts only: [sign] digits [. digits] [E [sign] digits]."""
    g = re.fullmatch(r" *([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?", text)
    m = Fraction(0)
    for d in g.group(2) + (g.group(3) or ""):
        m = to_extended(to_extended(m * 10) + int(d))
    s = int(g.group(4) or 0) - len(g.group(3) or "")
    v = scale(m, s)
    return v, g.group(1) == "-"


def format_general3(v, sep="."):
    if v == 0:
        return "0"
    m = abs(v)
    e2 = floor_log2(m)
    E = (e2 * 19728) // 65536 + 1
    x = round(scale(m, 18 - E))
    if x >= 10**18:
        x = round(to_extended(Fraction(x, 10)))
        E += 1
    digits = str(x)
    E -= 18 - len(digits)
    if len(digits) > 3:
        up = digits[3] >= "5"
        n = int(digits[:3]) + up
        if n == 1000:
            digits, E = "1", E + 1
        else:
            digits = f"{n:03d}"
    digits = digits.rstrip("0")
    out = "-" if v < 0 else ""
    if 1 <= E <= 3:
        out += digits[:E].ljust(E, "0") + (sep + digits[E:] if len(digits) > E else "")
    elif -3 <= E <= 0:
        out += "0" + sep + "0" * -E + digits
    else:
        out += digits[0] + (sep + digits[1:] if len(digits) > 1 else "") + "E" + str(E - 1)
    return out


def main():
    print("// Factors 10^a, a = 0..31")
    for a in range(32):
        print(f"{{{hexpair(*encode(factor(a)))}}},  // 1e{a}")
    print("// Factors 10^(32b), b = 0..15")
    for b in range(16):
        print(f"{{{hexpair(*encode(factor(32 * b)))}}},  // 1e{32 * b}")
    print("// Factors 10^(512c), c = 0..9")
    for c in range(10):
        print(f"{{{hexpair(*encode(factor(512 * c)))}}},  // 1e{512 * c}")

    print("\n// Nearest extended values of decimal numbers")
    for t in ["0.01", "99.95", "1.005", "0.00009995", "0.00009994", "0.1", "66.666666"]:
        print(f'{{"{t}", {hexpair(*encode(to_extended(Fraction(t))))}}},')

    print("\n// ParseReal of well-formed texts (the procedure in exact arithmetic)")
    texts = [
        "1E-2", "0.1", "0.3", "99.95", "123456789012345678901234567890",
        "18446744073709551615", "18446744073709551617", "3.14159265358979323846264338327950288",
        "1e4000", "-2.5e-3", "123.456e-7", "1e4932", "1.18973149535723176502e4932",
        "1.5e-4940", "3.6e-4951", "1e-4951", "1e308", "4.9406564584124654e-324", "7e-4000",
        "12345678901234567890123e-300", "0.000000000000000000000000000000001e5119",
        "1e5119", "2e4932", "1e-5119",
    ]
    for t in texts:
        try:
            v, neg = parse_real(t)
        except Overflow:
            print(f'// "{t}": overflow')
            continue
        if v == "inf":
            print(f'// "{t}": infinity')
            continue
        print(f'{{"{t}", {hexpair(*encode(-v if neg else v, neg))}}},')

    print("\n// FormatGeneral3 of extended values (the algorithm in exact arithmetic)")
    special = [
        (0x7FFE, 0xFFFFFFFFFFFFFFFF),  # largest finite
        (0xFFFE, 0xFFFFFFFFFFFFFFFF),
        (0x0001, 0x8000000000000000),  # smallest normal
        (0x0000, 0x0000000000000001),  # smallest subnormal
        (0x0000, 0x8000000000000000),  # pseudo-denormal: the value of the smallest normal
        (0x0000, 0x7FFFFFFFFFFFFFFF),  # largest subnormal
        (0x3D56, 0x8000000000000000),  # 2^-681: estimate one too high, 17 digits
        (0x3D5A, 0xFFFFFFFFFFFFFFFF),
        (0x3FFF, 0x8000000000000000),  # 1
        (0x403A, 0xDE0B6B3A76400000),  # 10^18
        (0x403A, 0xDE0B6B3A763FFFFF),
        (0x4039, 0xDE0B6B3A763FFFFF),
    ]
    rng = random.Random(20240611)
    for _ in range(24):
        special.append((rng.choice([0, 0x8000]) | rng.randrange(1, 0x7FFF),
                        rng.randrange(2**63, 2**64)))
    for _ in range(6):  # near the usual magnitudes, where the text is not just digits
        special.append((rng.choice([0, 0x8000]) | rng.randrange(0x3FF0, 0x4010),
                        rng.randrange(2**63, 2**64)))
    for se, sig in special:
        print(f'{{{hexpair(se, sig)}, "{format_general3(decode(se, sig))}"}},')


if __name__ == "__main__":
    main()
