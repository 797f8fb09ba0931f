#include "model/random_generator.h"

#include <chrono>

namespace lumaq {

std::uint32_t MillisecondsSinceMidnightUtc() {
  // The system clock counts days of exactly 86,400 seconds from a midnight UTC.
  constexpr std::int64_t kMillisecondsPerDay = 86'400'000;
  const auto since_epoch = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
  std::int64_t today = since_epoch % kMillisecondsPerDay;
  if (today < 0) today += kMillisecondsPerDay;  // a clock set before 1970
  return static_cast<std::uint32_t>(today);
}

void RandomizeFromClock(ModelState& m, const Clock& clock) { m.GeneratorSeed = clock(); }

}  // namespace lumaq
