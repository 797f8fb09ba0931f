// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/draw_count_lanes.h"
#include "model/draw_count_short_run.h"

#if LUMAQ_AVX512
#include <immintrin.h>

#include <initializer_list>
#include <span>

#include "model/draw_count_halves.h"
#include "model/generator_jump.h"
#endif

namespace lumaq {

#if LUMAQ_AVX512

namespace {

// 8 vectors of 16 lanes: 128 chains of seeds, each advanced 128 draws at a time, so that the
// multiplications of different vectors overlap.
constexpr int kLanes = 16;
constexpr int kVectors = 8;
constexpr std::uint32_t kBlock = kVectors * kLanes;
constexpr GeneratorJump kStride = JumpOf(kBlock);

// The jumps from the count's seed to the seed of draw 16v + l + 1, for vector v and lane l, so
// that every vector starts straight from the seed.
struct StartJumps {
  alignas(64) std::uint32_t Multipliers[kVectors][kLanes];
  alignas(64) std::uint32_t Increments[kVectors][kLanes];
};
constexpr StartJumps kStart = [] {
  StartJumps start{};
  for (int v = 0; v < kVectors; ++v)
    for (int l = 0; l < kLanes; ++l) {
      const GeneratorJump jump = JumpOf(kLanes * v + l + 1);
      start.Multipliers[v][l] = jump.Multiplier;
      start.Increments[v][l] = jump.Increment;
    }
  return start;
}();

__attribute__((target("avx512f"))) inline __m512i Jump(__m512i seeds, __m512i multiplier,
                                                       __m512i increment) {
  return _mm512_add_epi32(_mm512_mullo_epi32(seeds, multiplier), increment);
}

__attribute__((target("avx512f"))) inline __m512i Start(__m512i seed, int v) {
  return Jump(seed, _mm512_load_si512(kStart.Multipliers[v]),
              _mm512_load_si512(kStart.Increments[v]));
}

// Adds one to each lane of `sum` where `seeds` is at or above `limit`, then moves the seeds
// on by the jump. Written out so that the sum and the seeds stay in their registers: compilers
// otherwise copy them at every step.
__attribute__((target("avx512f"))) inline void CountAndJump(__m512i& sum, __m512i& seeds,
                                                            __m512i limit, __m512i one,
                                                            __m512i multiplier, __m512i increment) {
  __mmask16 at_or_above;
  asm("vpcmpnltud %[limit], %[seeds], %[mask]\n\t"
      "vpaddd %[one], %[sum], %[sum]%{%[mask]%}\n\t"
      "vpmulld %[multiplier], %[seeds], %[seeds]\n\t"
      "vpaddd %[increment], %[seeds], %[seeds]"
      : [sum] "+v"(sum), [seeds] "+v"(seeds), [mask] "=&Yk"(at_or_above)
      :
      [limit] "v"(limit), [one] "v"(one), [multiplier] "v"(multiplier), [increment] "v"(increment));
}

// Sums the lanes of `sum`.
__attribute__((target("avx512f"))) inline std::uint32_t LaneSum(__m512i sum) {
  std::uint32_t lanes[kLanes];
  _mm512_storeu_si512(lanes, sum);
  std::uint32_t total = 0;
  for (const std::uint32_t lane : lanes) total += lane;
  return total;
}

// Among the `draws` generator states that follow `seed`, the number at or above `threshold`,
// the seeds compared whole.
__attribute__((target("avx512f"), always_inline)) inline std::uint32_t CountSeeds(
    std::uint32_t seed, std::uint32_t draws, std::uint32_t threshold) {
  if (threshold == 0) return draws;
  if (draws == 0) return 0;
  const __m512i from = _mm512_set1_epi32(static_cast<int>(seed));
  const __m512i limit = _mm512_set1_epi32(static_cast<int>(threshold));
  if (draws < kBlock) {
    // A short count, as in the classes of a small population: only the vectors it needs, each
    // counted by its bits.
    std::uint32_t count = 0;
    for (std::uint32_t v = 0, left = draws; left != 0; ++v) {
      const std::uint32_t lanes = left < kLanes ? left : kLanes;
      const auto wanted = static_cast<__mmask16>((1u << lanes) - 1u);
      count += static_cast<std::uint32_t>(__builtin_popcount(
          _mm512_mask_cmpge_epu32_mask(wanted, Start(from, static_cast<int>(v)), limit)));
      left -= lanes;
    }
    return count;
  }
  // Vector v, lane l: the seed of draw 16v + l + 1. Named vectors rather than an array, so
  // that they stay in registers through the loop.
  __m512i s0 = Start(from, 0), s1 = Start(from, 1), s2 = Start(from, 2), s3 = Start(from, 3);
  __m512i s4 = Start(from, 4), s5 = Start(from, 5), s6 = Start(from, 6), s7 = Start(from, 7);

  // One sum per vector, so that no addition waits on another; a lane gains at most
  // draws / 128.
  const __m512i one = _mm512_set1_epi32(1);
  const __m512i multiplier = _mm512_set1_epi32(static_cast<int>(kStride.Multiplier));
  const __m512i increment = _mm512_set1_epi32(static_cast<int>(kStride.Increment));
  __m512i c0 = _mm512_setzero_si512(), c1 = c0, c2 = c0, c3 = c0, c4 = c0, c5 = c0, c6 = c0,
          c7 = c0;
  for (std::uint32_t block = draws / kBlock; block != 0; --block) {
    CountAndJump(c0, s0, limit, one, multiplier, increment);
    CountAndJump(c1, s1, limit, one, multiplier, increment);
    CountAndJump(c2, s2, limit, one, multiplier, increment);
    CountAndJump(c3, s3, limit, one, multiplier, increment);
    CountAndJump(c4, s4, limit, one, multiplier, increment);
    CountAndJump(c5, s5, limit, one, multiplier, increment);
    CountAndJump(c6, s6, limit, one, multiplier, increment);
    CountAndJump(c7, s7, limit, one, multiplier, increment);
  }
  __m512i sum =
      _mm512_add_epi32(_mm512_add_epi32(_mm512_add_epi32(c0, c1), _mm512_add_epi32(c2, c3)),
                       _mm512_add_epi32(_mm512_add_epi32(c4, c5), _mm512_add_epi32(c6, c7)));
  // The last draws: vector v holds draws 16v + 1 to 16v + 16, of which the first
  // rest − 16v (none to all 16) are wanted.
  const std::uint32_t rest = draws % kBlock;
  if (rest != 0) {
    const __m512i rest_vector = _mm512_set1_epi32(static_cast<int>(rest));
    const __m512i sixteen = _mm512_set1_epi32(kLanes);
    __m512i index = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (const __m512i seeds : {s0, s1, s2, s3, s4, s5, s6, s7}) {
      const __mmask16 wanted = _mm512_cmplt_epu32_mask(index, rest_vector);
      sum =
          _mm512_mask_add_epi32(sum, _mm512_mask_cmpge_epu32_mask(wanted, seeds, limit), sum, one);
      index = _mm512_add_epi32(index, sixteen);
    }
  }
  return LaneSum(sum);
}

// Counting by the seeds' high halves (seed_halves.h; written in plain code in
// draw_count_halves.cpp, which the tests compare with this): 8 vectors of 32 16-bit lanes, each
// advanced 256 draws at a time, so that a vector compares twice as many draws. A seed is at or
// above the threshold when its high half is above the threshold's, or equal to it and its low
// half at or above; the rare draws whose high half equals the threshold's (one in 65,536) are
// found as they come, and the 256 draws of their step counted again whole.
namespace halves {

constexpr int kWordLanes = 32;  // high halves a vector
constexpr std::uint32_t kStep = kVectors * kWordLanes;
static_assert(kStep == kHalvesStep, "the table's step (draw_count_halves.h)");
// Each lane counts up to 32,767 steps in 16 bits (signed, for the widening); longer counts go
// in parts this long.
constexpr std::uint32_t kMostSteps = 0x7FFF;

// From this many draws on, counting by halves costs less than counting whole seeds: the tables
// and the 256 starting seeds cost more than halves save below it (measured on one core: both
// about 0.21 µs at 2,048 draws, halves 0.65 µs against 0.78 µs at 8,192).
constexpr std::uint32_t kFrom = 2048;

// Adds one to each lane of `above` where `highs` is at or above `limit`, takes the least of
// `least` and highs ^ `equal` (0 where a high half equals the threshold's), then moves the
// high halves on by a step with the carries at `carries`. Written out so that the vectors stay
// in their registers.
__attribute__((target("avx512f,avx512bw"))) inline void CountAndStep(__m512i& above, __m512i& highs,
                                                                     __m512i& least, __m512i limit,
                                                                     __m512i equal, __m512i one,
                                                                     __m512i multiplier,
                                                                     const std::uint16_t* carries) {
  __mmask32 at_or_above;
  __m512i differ;
  asm("vpcmpnltuw %[limit], %[highs], %[mask]\n\t"
      "vpaddw %[one], %[above], %[above]%{%[mask]%}\n\t"
      "vpxord %[equal], %[highs], %[differ]\n\t"
      "vpminuw %[differ], %[least], %[least]\n\t"
      "vpmullw %[multiplier], %[highs], %[highs]\n\t"
      "vpaddw %[carries], %[highs], %[highs]"
      : [above] "+v"(above), [highs] "+v"(highs), [least] "+v"(least), [mask] "=&Yk"(at_or_above),
        [differ] "=&v"(differ)
      : [limit] "v"(limit), [equal] "v"(equal), [one] "v"(one), [multiplier] "v"(multiplier),
        [carries] "m"(*reinterpret_cast<const __m512i*>(carries)));
}

// The seeds of draws 16v + 1 to 16v + 16 after the seed in `from`, for v from 0 to 15.
__attribute__((target("avx512f"))) inline __m512i StartSeeds(__m512i from, int v) {
  constexpr GeneratorJump kHalfway = JumpOf(kBlock);
  if (v < kVectors) return Start(from, v);
  return Jump(Start(from, v - kVectors), _mm512_set1_epi32(static_cast<int>(kHalfway.Multiplier)),
              _mm512_set1_epi32(static_cast<int>(kHalfway.Increment)));
}

// The high halves of the seeds of draws 32u + 1 to 32u + 32 after the seed in `from`: the
// odd 16-bit words of two vectors of seeds.
__attribute__((target("avx512f,avx512bw"))) inline __m512i StartHighs(__m512i from, int u) {
  const __m512i odd_words =
      _mm512_set_epi16(63, 61, 59, 57, 55, 53, 51, 49, 47, 45, 43, 41, 39, 37, 35, 33, 31, 29, 27,
                       25, 23, 21, 19, 17, 15, 13, 11, 9, 7, 5, 3, 1);
  return _mm512_permutex2var_epi16(StartSeeds(from, 2 * u), odd_words, StartSeeds(from, 2 * u + 1));
}

// The counts of `counts`' 16-bit lanes, below 32,768 each, summed in pairs into 32-bit lanes.
__attribute__((target("avx512f,avx512bw"))) inline __m512i Widened(__m512i counts) {
  return _mm512_madd_epi16(counts, _mm512_set1_epi16(1));
}

// What the high halves miss of step `step`'s draws: those whose high half equals the
// threshold's and whose low half is at or above its.
__attribute__((target("avx512f"), noinline)) std::uint32_t EqualHighsAbove(
    std::uint32_t seed, std::uint32_t step, std::uint32_t threshold) {
  const std::uint32_t at = JumpSeed(seed, std::uint64_t{step} * kStep);
  const std::uint32_t above_high = ((threshold >> 16) + 1) << 16;
  return CountSeeds(at, kStep, threshold) - CountSeeds(at, kStep, above_high);
}

// Count's work for at least kFrom draws and a threshold below 0xFFFF0000.
__attribute__((target("avx512f,avx512bw"))) std::uint32_t Count(std::uint32_t seed,
                                                                std::uint32_t draws,
                                                                std::uint32_t threshold) {
  const std::uint32_t high = threshold >> 16;
  const __m512i from = _mm512_set1_epi32(static_cast<int>(seed));
  __m512i h0 = StartHighs(from, 0), h1 = StartHighs(from, 1), h2 = StartHighs(from, 2),
          h3 = StartHighs(from, 3), h4 = StartHighs(from, 4), h5 = StartHighs(from, 5),
          h6 = StartHighs(from, 6), h7 = StartHighs(from, 7);
  const __m512i limit = _mm512_set1_epi16(static_cast<short>(high + 1));
  const __m512i equal = _mm512_set1_epi16(static_cast<short>(high));
  const __m512i one = _mm512_set1_epi16(1);
  const __m512i none_equal = _mm512_set1_epi16(-1);
  const __m512i multiplier = _mm512_set1_epi16(static_cast<short>(StepHalves::kHighMultiplier));
  // The place of the first draw's low half; the step's carries follow from there.
  std::uint32_t place = (kStepHalves.Place[seed & 0xFFFFu] + 1u) & 0xFFFFu;

  const std::uint32_t steps = draws / kStep;
  std::uint32_t count = 0;
  for (std::uint32_t step = 0; step < steps;) {
    const std::uint32_t end = step + (steps - step < kMostSteps ? steps - step : kMostSteps);
    __m512i c0 = _mm512_setzero_si512(), c1 = c0, c2 = c0, c3 = c0, c4 = c0, c5 = c0, c6 = c0,
            c7 = c0;
    while (step < end) {
      // The steps up to one with a high half equal to the threshold's, in a loop of their own
      // so that the vectors stay in registers.
      bool equal_seen = false;
      while (step < end && !equal_seen) {
        __m512i least = none_equal;
        const std::uint16_t* carries = kStepHalves.Carry.data() + place;
        CountAndStep(c0, h0, least, limit, equal, one, multiplier, carries);
        CountAndStep(c1, h1, least, limit, equal, one, multiplier, carries + kWordLanes);
        CountAndStep(c2, h2, least, limit, equal, one, multiplier, carries + 2 * kWordLanes);
        CountAndStep(c3, h3, least, limit, equal, one, multiplier, carries + 3 * kWordLanes);
        CountAndStep(c4, h4, least, limit, equal, one, multiplier, carries + 4 * kWordLanes);
        CountAndStep(c5, h5, least, limit, equal, one, multiplier, carries + 5 * kWordLanes);
        CountAndStep(c6, h6, least, limit, equal, one, multiplier, carries + 6 * kWordLanes);
        CountAndStep(c7, h7, least, limit, equal, one, multiplier, carries + 7 * kWordLanes);
        place = (place + kStep) & 0xFFFFu;
        ++step;
        equal_seen = _mm512_testn_epi16_mask(least, least) != 0;
      }
      if (equal_seen) count += EqualHighsAbove(seed, step - 1, threshold);
    }
    const __m512i sum =
        _mm512_add_epi32(_mm512_add_epi32(_mm512_add_epi32(Widened(c0), Widened(c1)),
                                          _mm512_add_epi32(Widened(c2), Widened(c3))),
                         _mm512_add_epi32(_mm512_add_epi32(Widened(c4), Widened(c5)),
                                          _mm512_add_epi32(Widened(c6), Widened(c7))));
    count += LaneSum(sum);
  }
  const std::uint32_t counted = steps * kStep;
  return count + CountSeeds(JumpSeed(seed, counted), draws - counted, threshold);
}

}  // namespace halves

// Among the `draws` generator states that follow `seed`, the number at or above `threshold`.
__attribute__((target("avx512f,avx512bw"), always_inline)) inline std::uint32_t Count(
    std::uint32_t seed, std::uint32_t draws, std::uint32_t threshold) {
  if (draws >= halves::kFrom && threshold != 0 && (threshold >> 16) != 0xFFFFu)
    return halves::Count(seed, draws, threshold);
  return CountSeeds(seed, draws, threshold);
}

// Runs of few draws, as a small herd's year: the seed of every draw straight from the run's seed
// by a table of jumps, 16 draws a vector, and each class counted by the bits of its own draws,
// so that a class costs neither a jump of its own nor a loop that ends where its draws end.
namespace short_run {

// The most draws of such a run, and the jumps from the run's seed to the seed of draw k + 1,
// for k up to kMost + 15 so that a vector can be read from any position below kMost.
constexpr std::uint32_t kMost = 1024;
struct Jumps {
  alignas(64) std::uint32_t Multipliers[kMost + kLanes];
  alignas(64) std::uint32_t Increments[kMost + kLanes];
};
constexpr Jumps kJumps = [] {
  Jumps jumps{};
  GeneratorJump jump = JumpOf(1);
  for (std::uint32_t k = 0; k < kMost + kLanes; ++k) {
    jumps.Multipliers[k] = jump.Multiplier;
    jumps.Increments[k] = jump.Increment;
    jump = jump.Then(JumpOf(1));
  }
  return jumps;
}();

static_assert(kMost == kShortRunDraws);

// The draws at positions first to last − 1 (last <= kMost) at or above the threshold in `limit`.
__attribute__((target("avx512f,avx512bw"))) inline std::uint32_t CountAt(__m512i from,
                                                                         std::uint32_t first,
                                                                         std::uint32_t last,
                                                                         __m512i limit) {
  std::uint32_t count = 0;
  for (std::uint32_t at = first; at < last; at += kLanes) {
    const std::uint32_t lanes = last - at < kLanes ? last - at : kLanes;
    const auto wanted = static_cast<__mmask16>((1u << lanes) - 1u);
    const __m512i seeds = Jump(from, _mm512_loadu_si512(kJumps.Multipliers + at),
                               _mm512_loadu_si512(kJumps.Increments + at));
    count += static_cast<std::uint32_t>(
        __builtin_popcount(_mm512_mask_cmpge_epu32_mask(wanted, seeds, limit)));
  }
  return count;
}

// CountPositionsAvx512's work for end <= kMost.
__attribute__((target("avx512f,avx512bw"))) inline void Count(std::uint32_t seed,
                                                              std::span<const ClassDraws> classes,
                                                              std::uint64_t begin,
                                                              std::uint64_t end,
                                                              std::uint32_t* at_or_above) {
  const __m512i from = _mm512_set1_epi32(static_cast<int>(seed));
  std::uint64_t start = 0;  // the position of the class's first draw
  for (std::size_t i = 0; i < classes.size() && start < end; ++i) {
    const std::uint64_t stop = start + classes[i].Draws;
    const auto first = static_cast<std::uint32_t>(start > begin ? start : begin);
    const auto last = static_cast<std::uint32_t>(stop < end ? stop : end);
    start = stop;
    if (classes[i].Counted && first < last)
      at_or_above[i] +=
          CountAt(from, first, last, _mm512_set1_epi32(static_cast<int>(classes[i].Threshold)));
  }
}

}  // namespace short_run

}  // namespace

__attribute__((target("avx512f,avx512bw"))) std::uint32_t CountAtOrAboveAvx512(
    std::uint32_t seed, std::uint32_t draws, std::uint32_t threshold) {
  return Count(seed, draws, threshold);
}

// CountPositionsWith's loop, written out here so that it carries the AVX-512 target and inlines
// the counting of every class rather than calling it once a class.
__attribute__((target("avx512f,avx512bw"))) void CountPositionsAvx512(
    std::uint32_t seed, std::span<const ClassDraws> classes, std::uint64_t begin, std::uint64_t end,
    std::uint32_t* at_or_above) {
  if (end <= short_run::kMost) return short_run::Count(seed, classes, begin, end, at_or_above);
  std::uint64_t start = 0;  // the position of the class's first draw
  for (std::size_t i = 0; i < classes.size() && start < end; ++i) {
    const std::uint64_t stop = start + classes[i].Draws;
    const std::uint64_t from = start > begin ? start : begin;
    const std::uint64_t to = stop < end ? stop : end;
    if (classes[i].Counted && from < to)
      at_or_above[i] +=
          Count(JumpSeed(seed, from), static_cast<std::uint32_t>(to - from), classes[i].Threshold);
    start = stop;
  }
}

__attribute__((target("avx512f,avx512bw"))) void CountShortRunAvx512(
    std::uint32_t seed, std::span<const std::uint32_t> draws, const std::uint32_t* thresholds,
    std::uint32_t* at_or_above) {
  using short_run::kJumps;
  const __m512i from = _mm512_set1_epi32(static_cast<int>(seed));
  std::uint32_t first = 0;
  for (std::size_t i = 0; i < draws.size(); ++i) {
    // The class's first vector whatever its count, none to 16 lanes wanted, so that the many
    // classes of 16 draws or fewer take no branch; the rest, if any, after it.
    const std::uint32_t last = first + draws[i];
    const __m512i limit = _mm512_set1_epi32(static_cast<int>(thresholds[i]));
    const std::uint32_t lanes = draws[i] < kLanes ? draws[i] : kLanes;
    const auto wanted = static_cast<__mmask16>((1u << lanes) - 1u);
    const __m512i seeds = Jump(from, _mm512_loadu_si512(kJumps.Multipliers + first),
                               _mm512_loadu_si512(kJumps.Increments + first));
    at_or_above[i] =
        static_cast<std::uint32_t>(
            __builtin_popcount(_mm512_mask_cmpge_epu32_mask(wanted, seeds, limit))) +
        short_run::CountAt(from, first + lanes, last, limit);
    first = last;
  }
}

bool Avx512Available() {
  static const bool available = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0;
  }();
  return available;
}

#else

std::uint32_t CountAtOrAboveAvx512(std::uint32_t seed, std::uint32_t draws,
                                   std::uint32_t threshold) {
  return CountAtOrAbovePortable(seed, draws, threshold);
}

void CountPositionsAvx512(std::uint32_t seed, std::span<const ClassDraws> classes,
                          std::uint64_t begin, std::uint64_t end, std::uint32_t* at_or_above) {
  CountPositionsWith<CountAtOrAbovePortable>(seed, classes, begin, end, at_or_above);
}

void CountShortRunAvx512(std::uint32_t seed, std::span<const std::uint32_t> draws,
                         const std::uint32_t* thresholds, std::uint32_t* at_or_above) {
  for (std::size_t i = 0; i < draws.size(); ++i) {
    at_or_above[i] = CountAtOrAbovePortable(seed, draws[i], thresholds[i]);
    seed = JumpSeed(seed, draws[i]);
  }
}

bool Avx512Available() { return false; }

#endif

}  // namespace lumaq
