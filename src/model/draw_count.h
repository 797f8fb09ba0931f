// Counting the outcomes of many draws at once, with exactly the results of drawing one by one.
//
// A draw RandomBelow(1000) first advances the seed and then takes the upper 32 bits of
// seed × 1000, so a draw is at least d (1 ≤ d ≤ 999) exactly when the new seed is at least
// DrawThreshold(d). The survivors of a class are then the generator states at or above a
// threshold among the next n states, and the calves those below one; the counters find them
// many states at a time and leave the seed where n single draws would have left it.
#pragma once

#include <cstdint>

namespace lumaq {

// Above this many draws a count is split in two halves, one of them on a second thread.
inline constexpr std::uint32_t kSplitDraws = 4u << 20;

// The least seed whose draw RandomBelow(1000) is at least `per_mille`, for 1 ≤ per_mille ≤ 999:
// ceil(per_mille × 2^32 / 1000).
std::uint32_t DrawThreshold(std::int32_t per_mille);

// Among the `draws` generator states that follow `seed` (the seeds of the next `draws` draws),
// the number at or above `threshold`. The seed itself is not advanced.
std::uint32_t CountSeedsAtOrAbove(std::uint32_t seed, std::uint32_t draws, std::uint32_t threshold);

// The survivors among `females` females with the per-mille `death_risk`: one draw r per female,
// surviving when r ≥ death_risk. No draws for a count of 0 or less; a risk of 0 or less spares
// all and 1000 or more kills all, the draws being made all the same. Advances `seed` past them.
std::int32_t CountSurvivors(std::uint32_t& seed, std::int32_t females, std::int32_t death_risk);

// The calves of `mothers` mothers with the per-mille `birth_chance`: one draw r per mother, a
// calf when r < birth_chance. No draws for a count of 0 or less. Advances `seed` past them.
std::int32_t CountBirths(std::uint32_t& seed, std::int32_t mothers, std::int32_t birth_chance);

}  // namespace lumaq
