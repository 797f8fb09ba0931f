#include "model/draw_count_lanes.h"

#if LUMAQ_AVX512
#include <immintrin.h>

#include <initializer_list>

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

// Among the `draws` generator states that follow `seed`, the number at or above `threshold`.
__attribute__((target("avx512f"), always_inline)) inline std::uint32_t Count(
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

}  // namespace

__attribute__((target("avx512f"))) std::uint32_t CountAtOrAboveAvx512(std::uint32_t seed,
                                                                      std::uint32_t draws,
                                                                      std::uint32_t threshold) {
  return Count(seed, draws, threshold);
}

// CountPositionsWith's loop, written out here so that it carries the AVX-512 target and inlines
// the counting of every class rather than calling it once a class.
__attribute__((target("avx512f"))) void CountPositionsAvx512(std::uint32_t seed,
                                                             std::span<const ClassDraws> classes,
                                                             std::uint64_t begin, std::uint64_t end,
                                                             std::uint32_t* at_or_above) {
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

bool Avx512Available() {
  static const bool available = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0;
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

bool Avx512Available() { return false; }

#endif

}  // namespace lumaq
