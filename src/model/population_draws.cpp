#include "model/population_draws.h"

#include "model/random_generator.h"

namespace lumaq {

void MortalityAndAgeing(ModelState& m) {
  for (int a = kAgeClasses - 1; a >= 0; --a) {
    m.Pop[a + 1] = 0;
    const std::int32_t females = m.Pop[a];
    for (std::int32_t i = 0; i < females; ++i)
      if (RandomBelow(m, 1000) >= m.DeathRisk[a]) ++m.Pop[a + 1];
  }
}

void Births(ModelState& m) {
  m.Pop[0] = 0;
  for (int k = kAgeClasses - 1; k >= 1; --k) {
    const std::int32_t mothers = m.Pop[k];
    for (std::int32_t i = 0; i < mothers; ++i)
      if (RandomBelow(m, 1000) < m.BirthChance[k]) ++m.Pop[0];
  }
}

}  // namespace lumaq
