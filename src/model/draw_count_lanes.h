// The counting loops behind CountSeedsAtOrAbove: one in plain C++ for every processor and one
// with AVX2 vectors, chosen at run time. Both give the same counts.
#pragma once

#include <cstdint>

namespace lumaq {

// Among the `draws` generator states that follow `seed`, the number at or above `threshold`.
std::uint32_t CountAtOrAbovePortable(std::uint32_t seed, std::uint32_t draws,
                                     std::uint32_t threshold);

// The same with AVX2 vectors; call it only when Avx2Available().
std::uint32_t CountAtOrAboveAvx2(std::uint32_t seed, std::uint32_t draws, std::uint32_t threshold);

// True when the processor (and the system) runs AVX2 and the build holds the AVX2 loop.
bool Avx2Available();

}  // namespace lumaq
