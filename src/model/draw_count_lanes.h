// The counting loops behind the draw counts: one in plain C++ for every processor, one with
// AVX2 vectors of 8 lanes and one with AVX-512 vectors of 16, the best the processor runs
// chosen at run time. All give the same counts.
#pragma once

#include <cstdint>

namespace lumaq {

// Among the `draws` generator states that follow `seed`, the number at or above `threshold`.
using CountLoop = std::uint32_t (*)(std::uint32_t seed, std::uint32_t draws,
                                    std::uint32_t threshold);

enum class DrawCounter { Portable, Avx2, Avx512 };

// The loop of each counter; call the vector ones only where CounterAvailable.
std::uint32_t CountAtOrAbovePortable(std::uint32_t seed, std::uint32_t draws,
                                     std::uint32_t threshold);
std::uint32_t CountAtOrAboveAvx2(std::uint32_t seed, std::uint32_t draws, std::uint32_t threshold);
std::uint32_t CountAtOrAboveAvx512(std::uint32_t seed, std::uint32_t draws,
                                   std::uint32_t threshold);

// True when the processor (and the system) runs the counter and the build holds it.
bool Avx2Available();
bool Avx512Available();
bool CounterAvailable(DrawCounter counter);

// The fastest counter available: AVX-512, then AVX2, then the portable loop.
DrawCounter BestCounter();

CountLoop LoopOf(DrawCounter counter);

// "portable", "AVX2" or "AVX-512".
const char* CounterName(DrawCounter counter);

}  // namespace lumaq
