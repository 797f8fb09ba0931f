// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/random_generator.h"

#include <chrono>

namespace lumaq {

std::uint32_t MillisecondsSinceMidnightUtc() {
  return MillisecondsSinceMidnightUtcAt(std::chrono::system_clock::now());
}

std::uint32_t MillisecondsSinceMidnightUtcAt(std::chrono::system_clock::time_point now) {
  // The system clock counts days of exactly 86,400 seconds from a midnight UTC.
  constexpr std::int64_t kMillisecondsPerDay = 86'400'000;
  // Whole milliseconds, rounded down also before 1970.
  const auto since_epoch =
      std::chrono::floor<std::chrono::milliseconds>(now.time_since_epoch()).count();
  std::int64_t today = since_epoch % kMillisecondsPerDay;
  if (today < 0) today += kMillisecondsPerDay;  // a clock set before 1970
  return static_cast<std::uint32_t>(today);
}

void RandomizeFromClock(ModelState& m, const Clock& clock) { m.GeneratorSeed = clock(); }

}  // namespace lumaq
