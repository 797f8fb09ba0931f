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
constexpr GeneratorJump kVectorStep = JumpOf(kLanes);

__attribute__((target("avx512f"))) inline __m512i Jump(__m512i seeds, __m512i multiplier,
                                                       __m512i increment) {
  return _mm512_add_epi32(_mm512_mullo_epi32(seeds, multiplier), increment);
}

}  // namespace

__attribute__((target("avx512f"))) std::uint32_t CountAtOrAboveAvx512(std::uint32_t seed,
                                                                      std::uint32_t draws,
                                                                      std::uint32_t threshold) {
  if (threshold == 0) return draws;
  if (draws == 0) return 0;
  alignas(64) std::uint32_t multipliers[kLanes];
  alignas(64) std::uint32_t increments[kLanes];
  for (int l = 0; l < kLanes; ++l) {
    const GeneratorJump lane_jump = JumpOf(l + 1);
    multipliers[l] = lane_jump.Multiplier;
    increments[l] = lane_jump.Increment;
  }
  // Vector v, lane l: the seed of draw 16v + l + 1. Named vectors rather than an array, so
  // that they stay in registers through the loop.
  const __m512i step_multiplier = _mm512_set1_epi32(static_cast<int>(kVectorStep.Multiplier));
  const __m512i step_increment = _mm512_set1_epi32(static_cast<int>(kVectorStep.Increment));
  __m512i s0 = Jump(_mm512_set1_epi32(static_cast<int>(seed)), _mm512_load_si512(multipliers),
                    _mm512_load_si512(increments));
  __m512i s1 = Jump(s0, step_multiplier, step_increment);
  __m512i s2 = Jump(s1, step_multiplier, step_increment);
  __m512i s3 = Jump(s2, step_multiplier, step_increment);
  __m512i s4 = Jump(s3, step_multiplier, step_increment);
  __m512i s5 = Jump(s4, step_multiplier, step_increment);
  __m512i s6 = Jump(s5, step_multiplier, step_increment);
  __m512i s7 = Jump(s6, step_multiplier, step_increment);

  // AVX-512 compares unsigned lanes directly; each true lane adds one to its sum. Two sums so
  // that the additions don't wait on each other; a lane gains at most draws / 16.
  const __m512i limit = _mm512_set1_epi32(static_cast<int>(threshold));
  const __m512i one = _mm512_set1_epi32(1);
  const __m512i multiplier = _mm512_set1_epi32(static_cast<int>(kStride.Multiplier));
  const __m512i increment = _mm512_set1_epi32(static_cast<int>(kStride.Increment));
  __m512i even = _mm512_setzero_si512();
  __m512i odd = _mm512_setzero_si512();
  for (std::uint32_t block = draws / kBlock; block != 0; --block) {
    even = _mm512_mask_add_epi32(even, _mm512_cmpge_epu32_mask(s0, limit), even, one);
    s0 = Jump(s0, multiplier, increment);
    odd = _mm512_mask_add_epi32(odd, _mm512_cmpge_epu32_mask(s1, limit), odd, one);
    s1 = Jump(s1, multiplier, increment);
    even = _mm512_mask_add_epi32(even, _mm512_cmpge_epu32_mask(s2, limit), even, one);
    s2 = Jump(s2, multiplier, increment);
    odd = _mm512_mask_add_epi32(odd, _mm512_cmpge_epu32_mask(s3, limit), odd, one);
    s3 = Jump(s3, multiplier, increment);
    even = _mm512_mask_add_epi32(even, _mm512_cmpge_epu32_mask(s4, limit), even, one);
    s4 = Jump(s4, multiplier, increment);
    odd = _mm512_mask_add_epi32(odd, _mm512_cmpge_epu32_mask(s5, limit), odd, one);
    s5 = Jump(s5, multiplier, increment);
    even = _mm512_mask_add_epi32(even, _mm512_cmpge_epu32_mask(s6, limit), even, one);
    s6 = Jump(s6, multiplier, increment);
    odd = _mm512_mask_add_epi32(odd, _mm512_cmpge_epu32_mask(s7, limit), odd, one);
    s7 = Jump(s7, multiplier, increment);
  }
  // The last draws: vector v holds draws 16v + 1 to 16v + 16, of which the first
  // rest − 16v (none to all 16) are wanted.
  std::uint32_t rest = draws % kBlock;
  for (const __m512i seeds : {s0, s1, s2, s3, s4, s5, s6, s7}) {
    if (rest == 0) break;
    const std::uint32_t lanes = rest < kLanes ? rest : kLanes;
    const __mmask16 wanted = static_cast<__mmask16>((1u << lanes) - 1u);
    even =
        _mm512_mask_add_epi32(even, _mm512_mask_cmpge_epu32_mask(wanted, seeds, limit), even, one);
    rest -= lanes;
  }
  return static_cast<std::uint32_t>(_mm512_reduce_add_epi32(_mm512_add_epi32(even, odd)));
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

bool Avx512Available() { return false; }

#endif

}  // namespace lumaq
