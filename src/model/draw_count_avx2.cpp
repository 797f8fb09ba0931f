// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/draw_count_lanes.h"

#if LUMAQ_AVX2
#include <immintrin.h>

#include <initializer_list>

#include "model/generator_jump.h"
#endif

namespace lumaq {

#if LUMAQ_AVX2

namespace {

// 8 vectors of 8 lanes: 64 chains of seeds, each advanced 64 draws at a time, so that the
// multiplications of different vectors overlap.
constexpr int kLanes = 8;
constexpr std::uint32_t kBlock = 8 * kLanes;
constexpr GeneratorJump kStride = JumpOf(kBlock);
constexpr GeneratorJump kVectorStep = JumpOf(kLanes);
// The jumps of 1 to 8 draws, lane by lane.
constexpr GeneratorJump kLaneJumps[kLanes] = {JumpOf(1), JumpOf(2), JumpOf(3), JumpOf(4),
                                              JumpOf(5), JumpOf(6), JumpOf(7), JumpOf(8)};

// Seeds are held with their top bit flipped, so that the signed comparison of AVX2 orders them
// as unsigned numbers. Flipping the top bit adds 2^31, and since every jump multiplier is odd,
// 2^31 × (multiplier − 1) is 0 mod 2^32: the flipped seeds follow the very same jumps.
constexpr std::uint32_t kTopBit = 0x80000000u;

__attribute__((target("avx2"))) __m256i Jump(__m256i seeds, __m256i multiplier, __m256i increment) {
  return _mm256_add_epi32(_mm256_mullo_epi32(seeds, multiplier), increment);
}

__attribute__((target("avx2"))) std::uint32_t LaneSum(__m256i counts) {
  alignas(32) std::uint32_t lanes[kLanes];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), counts);
  std::uint32_t total = 0;
  for (std::uint32_t c : lanes) total += c;
  return total;
}

}  // namespace

__attribute__((target("avx2"))) std::uint32_t CountAtOrAboveAvx2(std::uint32_t seed,
                                                                 std::uint32_t draws,
                                                                 std::uint32_t threshold) {
  if (threshold == 0) return draws;
  if (draws == 0) return 0;
  alignas(32) std::uint32_t multipliers[kLanes];
  alignas(32) std::uint32_t increments[kLanes];
  for (int l = 0; l < kLanes; ++l) {
    multipliers[l] = kLaneJumps[l].Multiplier;
    increments[l] = kLaneJumps[l].Increment + kTopBit;
  }
  // Vector v, lane l: the (flipped) seed of draw 8v + l + 1. Eight named vectors rather than an
  // array, so that they stay in registers through the loop.
  const __m256i step_multiplier = _mm256_set1_epi32(static_cast<int>(kVectorStep.Multiplier));
  const __m256i step_increment = _mm256_set1_epi32(static_cast<int>(kVectorStep.Increment));
  __m256i s0 = Jump(_mm256_set1_epi32(static_cast<int>(seed)),
                    _mm256_load_si256(reinterpret_cast<const __m256i*>(multipliers)),
                    _mm256_load_si256(reinterpret_cast<const __m256i*>(increments)));
  __m256i s1 = Jump(s0, step_multiplier, step_increment);
  __m256i s2 = Jump(s1, step_multiplier, step_increment);
  __m256i s3 = Jump(s2, step_multiplier, step_increment);
  __m256i s4 = Jump(s3, step_multiplier, step_increment);
  __m256i s5 = Jump(s4, step_multiplier, step_increment);
  __m256i s6 = Jump(s5, step_multiplier, step_increment);
  __m256i s7 = Jump(s6, step_multiplier, step_increment);

  // seed ≥ threshold exactly when flipped seed > flipped (threshold − 1), as signed numbers.
  const __m256i below = _mm256_set1_epi32(static_cast<int>((threshold - 1) ^ kTopBit));
  const __m256i multiplier = _mm256_set1_epi32(static_cast<int>(kStride.Multiplier));
  const __m256i increment = _mm256_set1_epi32(static_cast<int>(kStride.Increment));
  // Two sums so that the additions don't wait on each other; a comparison gives −1 for true.
  // A lane of a sum gains at most draws / 16, far from overflowing.
  __m256i even = _mm256_setzero_si256();
  __m256i odd = _mm256_setzero_si256();
  for (std::uint32_t block = draws / kBlock; block != 0; --block) {
    even = _mm256_sub_epi32(even, _mm256_cmpgt_epi32(s0, below));
    s0 = Jump(s0, multiplier, increment);
    odd = _mm256_sub_epi32(odd, _mm256_cmpgt_epi32(s1, below));
    s1 = Jump(s1, multiplier, increment);
    even = _mm256_sub_epi32(even, _mm256_cmpgt_epi32(s2, below));
    s2 = Jump(s2, multiplier, increment);
    odd = _mm256_sub_epi32(odd, _mm256_cmpgt_epi32(s3, below));
    s3 = Jump(s3, multiplier, increment);
    even = _mm256_sub_epi32(even, _mm256_cmpgt_epi32(s4, below));
    s4 = Jump(s4, multiplier, increment);
    odd = _mm256_sub_epi32(odd, _mm256_cmpgt_epi32(s5, below));
    s5 = Jump(s5, multiplier, increment);
    even = _mm256_sub_epi32(even, _mm256_cmpgt_epi32(s6, below));
    s6 = Jump(s6, multiplier, increment);
    odd = _mm256_sub_epi32(odd, _mm256_cmpgt_epi32(s7, below));
    s7 = Jump(s7, multiplier, increment);
  }
  // The last draws: only the lanes whose draw number lies below the rest count.
  const std::uint32_t rest = draws % kBlock;
  if (rest != 0) {
    const __m256i rest_vector = _mm256_set1_epi32(static_cast<int>(rest));
    const __m256i eight = _mm256_set1_epi32(kLanes);
    __m256i draw_index = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (const __m256i seeds : {s0, s1, s2, s3, s4, s5, s6, s7}) {
      const __m256i wanted = _mm256_cmpgt_epi32(rest_vector, draw_index);
      even = _mm256_sub_epi32(even, _mm256_and_si256(wanted, _mm256_cmpgt_epi32(seeds, below)));
      draw_index = _mm256_add_epi32(draw_index, eight);
    }
  }
  return LaneSum(_mm256_add_epi32(even, odd));
}

bool Avx2Available() {
  static const bool available = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return available;
}

#else

std::uint32_t CountAtOrAboveAvx2(std::uint32_t seed, std::uint32_t draws, std::uint32_t threshold) {
  return CountAtOrAbovePortable(seed, draws, threshold);
}

bool Avx2Available() { return false; }

#endif

}  // namespace lumaq
