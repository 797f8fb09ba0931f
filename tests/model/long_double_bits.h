// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The 80-bit encoding of a long double, so tests can build exact values and compare results
// bit for bit (a negative zero, a NaN or a last-bit difference all show).
#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>

struct LongDoubleBits {
  std::uint16_t sign_exponent = 0;  // sign bit and the biased 15-bit exponent
  std::uint64_t significand = 0;    // with its explicit integer bit

  bool operator==(const LongDoubleBits&) const = default;

  friend std::ostream& operator<<(std::ostream& out, const LongDoubleBits& bits) {
    const auto flags = out.flags();
    out << std::hex << "{0x" << bits.sign_exponent << ", 0x" << bits.significand << "}";
    out.flags(flags);
    return out;
  }
};

inline LongDoubleBits BitsOf(long double value) {
  LongDoubleBits bits;
  std::memcpy(&bits.significand, &value, sizeof bits.significand);
  std::memcpy(&bits.sign_exponent, reinterpret_cast<const char*>(&value) + 8,
              sizeof bits.sign_exponent);
  return bits;
}

inline long double FromBits(std::uint16_t sign_exponent, std::uint64_t significand) {
  long double value = 0;
  std::memcpy(&value, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<char*>(&value) + 8, &sign_exponent, sizeof sign_exponent);
  return value;
}
