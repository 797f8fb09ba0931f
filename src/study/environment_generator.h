// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The generator of the good and bad years: xoshiro256** (Blackman and Vigna, 2018) seeded by
// SplitMix64 (Steele, Lea and Flood, 2014), both defined bit for bit by their authors, so a
// run repeats exactly on every machine and build. It is apart from the model's generator, whose
// per-female draws keep their order.
#pragma once

#include <array>
#include <cstdint>

namespace lumaq {

// SplitMix64: each call adds the golden-ratio increment to the state and mixes it.
class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t state) : state_(state) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }

 private:
  std::uint64_t state_;
};

class Xoshiro256StarStar {
 public:
  // The state as given (not all 0).
  explicit Xoshiro256StarStar(const std::array<std::uint64_t, 4>& state) : s_(state) {}
  // The state from four successive outputs of SplitMix64, as the authors advise.
  static Xoshiro256StarStar FromSplitMix(SplitMix64& seeder) {
    std::array<std::uint64_t, 4> state{};
    for (std::uint64_t& word : state) word = seeder.Next();
    return Xoshiro256StarStar(state);
  }

  std::uint64_t Next() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }

  // A uniform deviate strictly between 0 and 1: the upper 53 bits as k, then (k + 1/2) / 2^53,
  // which a double holds exactly.
  double NextOpenUnit() { return (static_cast<double>(Next() >> 11) + 0.5) * 0x1p-53; }

  // A whole number in 0 .. n - 1 for n > 0, every one equally likely (Lemire's multiply and
  // reject).
  std::uint64_t NextBelow(std::uint64_t n) {
    unsigned __int128 product = static_cast<unsigned __int128>(Next()) * n;
    auto low = static_cast<std::uint64_t>(product);
    if (low < n) {
      const std::uint64_t floor = (0 - n) % n;  // 2^64 mod n
      while (low < floor) {
        product = static_cast<unsigned __int128>(Next()) * n;
        low = static_cast<std::uint64_t>(product);
      }
    }
    return static_cast<std::uint64_t>(product >> 64);
  }

 private:
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::array<std::uint64_t, 4> s_;
};

}  // namespace lumaq
