#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Lumaq developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Independent reference for the simulation tests: the generator, the two per-female loops,
the run driver's displays and their texts, written from the rules alone (not from the C++).

Real arithmetic is done exactly with Fractions and rounded by hand after every operation:
to a 64-bit significand for extended results, to 24 and 53 bits for stores into singles and
doubles (nearest, ties to even). Run it with `python3 simulation_reference.py`; the tests
paste its output.
"""
from fractions import Fraction as F
import math

# ---- rounding -------------------------------------------------------------------------------

def round_bits(x, bits):
    """x rounded to `bits` significant bits, nearest, ties to even (normal range only)."""
    x = F(x)
    if x == 0:
        return F(0)
    sign = -1 if x < 0 else 1
    m = abs(x)
    e = m.numerator.bit_length() - m.denominator.bit_length()
    if F(2) ** e > m:
        e -= 1
    # 2^e <= m < 2^(e+1); scale so the kept bits are the integer part
    scaled = m / F(2) ** (e - bits + 1)
    q, r = divmod(scaled.numerator, scaled.denominator)
    twice = 2 * r
    if twice > scaled.denominator or (twice == scaled.denominator and q % 2 == 1):
        q += 1
    return sign * F(q) * F(2) ** (e - bits + 1)

ext = lambda x: round_bits(x, 64)
single = lambda x: round_bits(x, 24)
double = lambda x: round_bits(x, 53)

def round_even_int(x):
    x = F(x)
    fl = math.floor(x)
    frac = x - fl
    if frac > F(1, 2) or (frac == F(1, 2) and fl % 2 == 1):
        return fl + 1
    return fl

# ---- number texts -----------------------------------------------------------------------------

def parse_real(text):
    """Plain decimal texts only ("12", "12.5"): digits taken as one mantissa, then divided
    by 10^F (exact below 10^27), rounded to extended."""
    whole, _, frac = text.partition(".")
    mant = int(whole + frac)
    return ext(F(mant, 10 ** len(frac)))

def general3(v, sep="."):
    v = F(v)
    if v == 0:
        return "0"
    neg = v < 0
    m = abs(v)
    # decimal exponent E with 10^(E-1) <= m < 10^E, then 18 digits rounded half to even
    E = len(str(m.numerator)) - len(str(m.denominator))
    while F(10) ** E <= m:
        E += 1
    while F(10) ** (E - 1) > m:
        E -= 1
    x = round_even_int(m * F(10) ** (18 - E))
    if x >= 10 ** 18:
        x = round_even_int(F(x, 10))
        E += 1
    d = str(x)
    assert len(d) == 18
    # three digits, half away from zero on the 18-digit string
    top = int(d[:3])
    if int(d[3]) >= 5:
        top += 1
    if top == 1000:
        top = 100
        E += 1
    digits = str(top).rstrip("0")
    out = "-" if neg else ""
    if 1 <= E <= 3:
        head = (digits + "000")[:E] if len(digits) < E else digits[:E]
        rest = digits[E:]
        out += head + (sep + rest if rest else "")
    elif -3 <= E <= 0:
        out += "0" + sep + "0" * (-E) + digits
    else:
        out += digits[0] + (sep + digits[1:] if len(digits) > 1 else "") + "E" + str(E - 1)
    return out

# ---- generator --------------------------------------------------------------------------------

def next_seed(seed):
    return (seed * 134775813 + 1) % 2 ** 32

def random_below(state, n):
    state[0] = next_seed(state[0])
    return (state[0] * n) >> 32

# ---- the model --------------------------------------------------------------------------------

HUNDREDTH = ext(F(1, 100))

def derive_rates(natural, added, births):
    """natural, added, births: texts of columns 1..15 (index 0 = column 1)."""
    nat = [single(ext(single(parse_real(t)) * HUNDREDTH)) for t in natural] + [F(1)]
    add = [single(ext(single(parse_real(t)) * HUNDREDTH)) for t in added] + [F(1)]
    death = []
    for a in range(16):
        survival = ext((1 - add[a]) * (1 - nat[a]))
        death.append(round_even_int(ext(ext(1 - survival) * 1000)))
    birth = [0] + [round_even_int(ext(single(parse_real(t)) * 10)) for t in births] + [0]
    return nat, add, death, birth

def mortality_and_ageing(pop, death, state, order=range(15, -1, -1)):
    for a in order:
        pop[a + 1] = 0
        for _ in range(max(pop[a], 0)):
            if random_below(state, 1000) >= death[a]:
                pop[a + 1] += 1

def births(pop, birth, state, order=range(15, 0, -1)):
    pop[0] = 0
    for k in order:
        for _ in range(max(pop[k], 0)):
            if random_below(state, 1000) < birth[k]:
                pop[0] += 1

class Model:
    def __init__(self, natural, added, birth_texts, pop):
        self.nat, self.add, self.death, self.birth = derive_rates(natural, added, birth_texts)
        self.pop = list(pop) + [0]
        self.start = list(pop)
        self.year = 1
        self.gs = F(0)
        self.gsq = F(0)
        self.ext = 0
        self.old = sum(pop)
        self.start_total = self.old
        self.new = 0
        self.seed = [0]
        self.boxes = {}
        self.tag = 0

    def added_share(self):
        A = F(0)
        N = F(0)
        for a in range(15):
            A = single(ext(A + ext(self.pop[a] * self.add[a])))
            N = single(ext(N + ext(self.pop[a] * self.nat[a])))
        both = ext(A + N)
        if both > 0:
            share = ext(ext(100 * A) / both)
            self.boxes["BCfracLabel"] = ("Added mortality as % of total mortality as at start of year "
                                         f"{self.year} = {general3(share)}%")
        else:
            self.boxes["BCfracLabel"] = "Added mortality as % of total not available"

    def year_step(self):
        self.old = sum(self.pop[:16])
        mortality_and_ageing(self.pop, self.death, self.seed)
        births(self.pop, self.birth, self.seed)
        self.year += 1
        self.new = sum(self.pop[:16])
        if self.new == 0:
            self.ext += 1
            self.boxes["NewPopBox"] = "extinct"
        elif self.new > 1000000:
            self.boxes["NewPopBox"] = "> 1m "
        else:
            self.boxes["NewPopBox"] = str(self.new)
        g = F(0)
        if self.old > 0:
            g = single(ext(ext(ext(F(self.new, 1) / self.old) - 1) * 100))
            self.boxes["YearGrowthBox"] = general3(g) + "%"
        else:
            self.boxes["YearGrowthBox"] = "extinct"
        self.gs = single(ext(self.gs + g))
        self.gsq = single(ext(ext(g * g) + self.gsq))
        return self.new > 1000000 or self.new == 0

    def write_population(self):
        return [">10k " if v >= 9999 else str(v) for v in self.pop[:16]]

    def run_stats(self, trials, years, count):
        self.boxes["MeanAnnGrowthBox"] = general3(ext(self.gs / count)) + "%"
        if trials == 1:
            self.boxes["TrialsRunLbl"] = f"{trials} trials of {self.year - 1} years run."
        else:
            self.boxes["TrialsRunLbl"] = f"{trials} trials of up to {years} years run."
        if count <= 1:
            self.boxes["Varbox"] = "##"
        else:
            v = double(ext(ext(self.gsq - ext(ext(self.gs * self.gs) / count)) / (count - 1)))
            self.boxes["Varbox"] = general3(v)
        self.boxes["ExtinctionsBox"] = str(self.ext)

    def press(self, trials, years, seed):
        self.ext = 0
        if trials < 2:
            self.tag = 0
        else:
            self.tag = 1
            self.gs = F(0)
            self.gsq = F(0)
        self.seed = [seed]
        for t in range(1, trials + 1):
            self.added_share()
            if t == 1 and self.tag == 1:
                self.start = self.pop[:16]
                self.tag = 0
            if t > 1:
                self.year = 1
                self.pop[:16] = self.start
            for _ in range(years):
                if self.year_step():
                    break
            self.row = self.write_population()
            self.boxes["OldPopBox"] = str(self.old)
            if self.start_total > 0 and trials < 2:
                self.boxes["OverallGrowthBox"] = general3(
                    ext(ext(ext(F(self.new) / self.start_total) - 1) * 100)) + "%"
            else:
                self.boxes["OverallGrowthBox"] = "####"
            if trials == 1:
                self.run_stats(trials, years, self.year - 1)
        if trials > 1:
            self.run_stats(trials, years, trials * years)
            self.year = 1
            self.pop[:16] = self.start
            self.row = self.write_population()
            self.gs = F(0)
            self.gsq = F(0)
            self.ext = 0

    def show(self, label):
        print(f"--- {label}")
        print(f"  year cell: ' {self.year}'   seed after: {self.seed[0]}")
        for k in ["OldPopBox", "NewPopBox", "YearGrowthBox", "OverallGrowthBox", "MeanAnnGrowthBox",
                  "Varbox", "ExtinctionsBox", "TrialsRunLbl", "BCfracLabel"]:
            print(f"  {k}: {self.boxes.get(k)!r}")
        print("  row:", ", ".join(f'"{t}"' for t in self.row))
        print(f"  GrowthSum {float(self.gs).hex()}  GrowthSumSq {float(self.gsq).hex()}")

# ---- the scenarios of the tests ---------------------------------------------------------------

def golden():
    print("=== generator: seed after each call, and RandomBelow(1000)")
    for start in [0, 1, 0xFFFFFFFF, 123456789]:
        st = [start]
        draws = [random_below(st, 1000) for _ in range(6)]
        seeds = []
        s = start
        for _ in range(6):
            s = next_seed(s)
            seeds.append(s)
        print(f"  from {start}: seeds {seeds}")
        print(f"      draws {draws}")
    st = [0xDEADBEEF]
    print("  from 0xDEADBEEF, RandomBelow(7), (2^31-1):",
          random_below(st, 7), random_below(st, 2 ** 31 - 1))

def draw_order():
    print("=== draw order: classes 3 (20 females), 10 (15), 15 (4); seed 42")
    death = [0] * 16
    birth = [0] * 17
    death[3], death[10], death[15] = 500, 300, 1000
    birth[4], birth[11] = 400, 700
    # The second variant draws the births from slot 1 up: a different order of the same draws.
    for name, bo in [("from slot 15 down", range(15, 0, -1)), ("births from slot 1 up", range(1, 16))]:
        pop = [0] * 17
        pop[3], pop[10], pop[15] = 20, 15, 4
        st = [42]
        mortality_and_ageing(pop, death, st)
        after_mortality = st[0]
        births(pop, birth, st, bo)
        print(f"  {name}: pop {pop[:16]} seed after mortality {after_mortality} after births {st[0]}")
    pop = [0] * 17
    pop[3], pop[10], pop[15] = 20, 15, 4
    st = [42]
    mortality_and_ageing(pop, death, st)
    print(f"  draws: 39 in mortality, {sum(pop[1:16])} in births")

TABLE = dict(
    natural=["20", "10", "5", "5", "5", "6", "8", "10", "12.5", "15", "20", "25", "30", "40", "50"],
    added=["5", "2.5", "2", "3", "3", "3", "3", "3", "3", "3", "4", "4", "4", "4", "4"],
    births=["0", "0", "10", "30", "40", "40", "40", "40", "40", "40", "40", "25", "25", "25", "10"],
    pop=[40, 30, 25, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 3, 2, 5],
)

def rates():
    nat, add, death, birth = derive_rates(TABLE["natural"], TABLE["added"], TABLE["births"])
    print("=== rates of the test table")
    print("  DeathRisk", death)
    print("  BirthChance", birth)

def stepping():
    print("=== trials 1, years 1, pressed five times; press k seeded 1000 + k")
    m = Model(TABLE["natural"], TABLE["added"], TABLE["births"], TABLE["pop"])
    for k in range(5):
        m.press(1, 1, 1000 + k)
        m.show(f"after press {k + 1}")

def several_trials():
    print("=== trials 3, years 10 on the test table; seed 777")
    m = Model(TABLE["natural"], TABLE["added"], TABLE["births"], TABLE["pop"])
    m.press(3, 10, 777)
    m.show("after the press")

DWINDLING = dict(natural=["40"] * 15, added=["0"] * 15, births=["50"] * 15,
                 pop=[3, 2] + [0] * 14)

def dwindling():
    print("=== dwindling table (40% natural, 50% births, 3 + 2 females): trials 3, years 10")
    for seed in range(1, 40):
        m = Model(DWINDLING["natural"], DWINDLING["added"], DWINDLING["births"], DWINDLING["pop"])
        m.press(3, 10, seed)
        if m.boxes["ExtinctionsBox"] == "2":
            m.show(f"seed {seed} (first seed with two of three trials extinct)")
            break

def large_counts():
    print("=== statistics over counts beyond 32 bits: every trial dies out in its first year")
    for trials, years in [(3, 1000000000), (4, 1073741824)]:
        count = trials * years
        gs = F(0)
        gsq = F(0)
        for _ in range(trials):
            g = single(ext(ext(ext(F(0) / 2) - 1) * 100))
            gs = single(ext(gs + g))
            gsq = single(ext(ext(g * g) + gsq))
        mean = general3(ext(gs / count)) + "%"
        var = general3(double(ext(ext(gsq - ext(ext(gs * gs) / count)) / (count - 1))))
        print(f"  trials {trials} years {years}: mean {mean!r} variance {var!r}")

def growth_bits():
    print("=== RecordYearGrowth from 3 to 4 females, sums starting at 0.1f and 1e7f")
    g = single(ext(ext(ext(F(4) / 3) - 1) * 100))
    gs = single(ext(single(F("0.1")) + g))
    gsq = single(ext(ext(g * g) + single(F(10 ** 7))))
    print(f"  g {float(g).hex()} GrowthSum {float(gs).hex()} GrowthSumSq {float(gsq).hex()}")
    print(f"  YearGrowthBox {general3(g) + '%'!r}")
    # the naive float computation of the square sum, for comparison
    naive = single(single(g * g) + single(F(10 ** 7)))
    print(f"  (in singles throughout the square sum would be {float(naive).hex()})")

if __name__ == "__main__":
    large_counts()
    growth_bits()
    golden()
    draw_order()
    rates()
    stepping()
    several_trials()
    dwindling()
