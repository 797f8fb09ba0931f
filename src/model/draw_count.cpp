#include "model/draw_count.h"

#include <system_error>
#include <thread>

#include "model/draw_count_lanes.h"
#include "model/generator_jump.h"

namespace lumaq {

namespace {

constexpr std::int32_t kPerMille = 1000;

using CountLoop = std::uint32_t (*)(std::uint32_t, std::uint32_t, std::uint32_t);

CountLoop ChosenLoop() {
  static const CountLoop loop = Avx2Available() ? CountAtOrAboveAvx2 : CountAtOrAbovePortable;
  return loop;
}

}  // namespace

std::uint32_t DrawThreshold(std::int32_t per_mille) {
  const std::uint64_t scaled = static_cast<std::uint64_t>(per_mille) << 32;
  return static_cast<std::uint32_t>((scaled + kPerMille - 1) / kPerMille);
}

std::uint32_t CountSeedsAtOrAbove(std::uint32_t seed, std::uint32_t draws,
                                  std::uint32_t threshold) {
  const CountLoop loop = ChosenLoop();
  if (draws < kSplitDraws) return loop(seed, draws, threshold);
  // The second half starts where the first ends, found by a jump instead of the draws.
  const std::uint32_t first_draws = draws / 2;
  std::uint32_t first_count = 0;
  std::thread helper;
  try {
    helper = std::thread([&] { first_count = loop(seed, first_draws, threshold); });
  } catch (const std::system_error&) {
    // No thread to be had: the same count on this thread alone.
    return loop(seed, draws, threshold);
  }
  const std::uint32_t second_count =
      loop(JumpSeed(seed, first_draws), draws - first_draws, threshold);
  helper.join();
  return first_count + second_count;
}

std::int32_t CountSurvivors(std::uint32_t& seed, std::int32_t females, std::int32_t death_risk) {
  if (females <= 0) return 0;
  const auto draws = static_cast<std::uint32_t>(females);
  std::int32_t survivors = 0;
  if (death_risk <= 0)
    survivors = females;
  else if (death_risk < kPerMille)
    survivors =
        static_cast<std::int32_t>(CountSeedsAtOrAbove(seed, draws, DrawThreshold(death_risk)));
  seed = JumpSeed(seed, draws);
  return survivors;
}

std::int32_t CountBirths(std::uint32_t& seed, std::int32_t mothers, std::int32_t birth_chance) {
  if (mothers <= 0) return 0;
  const auto draws = static_cast<std::uint32_t>(mothers);
  std::int32_t calves = 0;
  if (birth_chance >= kPerMille)
    calves = mothers;
  else if (birth_chance > 0)
    calves = mothers - static_cast<std::int32_t>(
                           CountSeedsAtOrAbove(seed, draws, DrawThreshold(birth_chance)));
  seed = JumpSeed(seed, draws);
  return calves;
}

}  // namespace lumaq
