// The two loops of a simulated year's draws. They give exactly the counts and the seed of one
// draw per female in the order given here, but count each class's draws many at a time
// (draw_count.h), a long year's shared with a second thread; only a year of very few females is
// drawn one by one. They work in place on Pop and allocate nothing.
#pragma once

#include "model/draw_count.h"
#include "model/model_state.h"

namespace lumaq {

// For each class a from 15 down to 0: Pop[a + 1] = 0, then one draw r in 0..999 per female of
// class a (none for a count of 0 or below); she survives into Pop[a + 1] when r >= DeathRisk[a].
// Walking from the oldest class down moves each class up in place; with DeathRisk[15] = 1000
// nobody reaches slot 16.
void MortalityAndAgeing(ModelState& m);
// The same with the given counter, split and least draws per class to count.
void MortalityAndAgeing(ModelState& m, const CountOptions& options);

// Pop[0] = 0, then for each slot k from 15 down to 1 one draw r in 0..999 per female now in
// slot k; she has a calf, counted in Pop[0], when r < BirthChance[k]. The caller makes sure
// the calves fit in a 32-bit count.
void Births(ModelState& m);
// The same with the given counter, split and least draws per class to count.
void Births(ModelState& m, const CountOptions& options);

}  // namespace lumaq
