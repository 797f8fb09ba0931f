#include "model/population_draws.h"

#include <cstdint>

#include "model/draw_count.h"

namespace lumaq {

void MortalityAndAgeing(ModelState& m) {
  for (int a = kAgeClasses - 1; a >= 0; --a) {
    m.Pop[a + 1] = CountSurvivors(m.GeneratorSeed, m.Pop[a], m.DeathRisk[a]);
  }
}

void Births(ModelState& m) {
  std::int64_t calves = 0;
  for (int k = kAgeClasses - 1; k >= 1; --k)
    calves += CountBirths(m.GeneratorSeed, m.Pop[k], m.BirthChance[k]);
  m.Pop[0] = static_cast<std::int32_t>(calves);
}

}  // namespace lumaq
