#include "model/draw_count.h"

#include <algorithm>
#include <atomic>

#include "model/draw_count_worker.h"
#include "model/generator_jump.h"

namespace lumaq {

namespace {

constexpr std::int32_t kPerMille = 1000;
// The most classes a run holds: a year's deaths count 16 classes, its births 15.
constexpr std::size_t kMaxClasses = 16;

// Adds to at_or_above[i] the count of class i's draws that lie at positions begin to end − 1
// of the run (position 0 being the first draw after `seed`).
void CountPositions(std::uint32_t seed, std::span<const ClassDraws> classes, std::uint64_t begin,
                    std::uint64_t end, std::uint32_t* at_or_above, CountLoop loop) {
  std::uint64_t start = 0;  // the position of the class's first draw
  for (std::size_t i = 0; i < classes.size() && start < end; ++i) {
    const std::uint64_t stop = start + classes[i].Draws;
    const std::uint64_t from = std::max(start, begin);
    const std::uint64_t to = std::min(stop, end);
    if (classes[i].Counted && from < to)
      at_or_above[i] +=
          loop(JumpSeed(seed, from), static_cast<std::uint32_t>(to - from), classes[i].Threshold);
    start = stop;
  }
}

// A run split into pieces of consecutive positions, which this thread and the worker take
// one after the other until none is left. Should the worker come late, or not at all, this
// thread has counted the more pieces; each thread's counts are kept apart until the end.
constexpr std::uint64_t kPieces = 32;

struct SplitRun {
  std::uint32_t Seed;
  std::span<const ClassDraws> Classes;
  std::uint64_t Draws;
  std::uint64_t PieceDraws;
  CountLoop Loop;
  std::atomic<std::uint64_t> NextPiece{0};
  std::uint32_t WorkerAtOrAbove[kMaxClasses] = {};

  void CountPieces(std::uint32_t* at_or_above) {
    for (;;) {
      const std::uint64_t begin = NextPiece.fetch_add(1, std::memory_order_relaxed) * PieceDraws;
      if (begin >= Draws) return;
      CountPositions(Seed, Classes, begin, std::min(begin + PieceDraws, Draws), at_or_above, Loop);
    }
  }

  static void CountOnWorker(void* run) {
    auto& r = *static_cast<SplitRun*>(run);
    r.CountPieces(r.WorkerAtOrAbove);
  }
};

}  // namespace

std::uint32_t DrawThreshold(std::int32_t per_mille) {
  const std::uint64_t scaled = static_cast<std::uint64_t>(per_mille) << 32;
  return static_cast<std::uint32_t>((scaled + kPerMille - 1) / kPerMille);
}

std::uint32_t CountSeedsAtOrAbove(std::uint32_t seed, std::uint32_t draws,
                                  std::uint32_t threshold) {
  static const CountLoop loop = LoopOf(BestCounter());
  return loop(seed, draws, threshold);
}

std::uint32_t CountClasses(std::uint32_t seed, std::span<const ClassDraws> classes,
                           std::span<std::uint32_t> at_or_above, const CountOptions& options) {
  std::fill_n(at_or_above.begin(), classes.size(), 0u);
  std::uint64_t draws = 0;
  for (const ClassDraws& c : classes) draws += c.Draws;
  const CountLoop loop = LoopOf(options.Counter);
  if (draws >= options.SplitFrom && draws >= 2 && classes.size() <= kMaxClasses) {
    DrawWorker* worker = DrawWorker::Shared();
    // Pieces of at least half the size from which a run is split.
    const std::uint64_t piece = std::max((draws + kPieces - 1) / kPieces,
                                         std::max<std::uint64_t>(options.SplitFrom / 2, 1));
    SplitRun run{seed, classes, draws, piece, loop};
    if (worker && worker->TryStart(SplitRun::CountOnWorker, &run)) {
      run.CountPieces(at_or_above.data());
      if (worker->Finish())
        for (std::size_t i = 0; i < classes.size(); ++i) at_or_above[i] += run.WorkerAtOrAbove[i];
      return JumpSeed(seed, draws);
    }
  }
  CountPositions(seed, classes, 0, draws, at_or_above.data(), loop);
  return JumpSeed(seed, draws);
}

ClassDraws SurvivorDraws(std::int32_t females, std::int32_t death_risk) {
  if (females <= 0) return {};
  const auto draws = static_cast<std::uint32_t>(females);
  if (death_risk <= 0 || death_risk >= kPerMille) return {draws, false, 0};
  return {draws, true, DrawThreshold(death_risk)};
}

std::int32_t SurvivorsOf(std::int32_t females, std::int32_t death_risk, std::uint32_t at_or_above) {
  if (females <= 0 || death_risk >= kPerMille) return 0;
  if (death_risk <= 0) return females;
  return static_cast<std::int32_t>(at_or_above);
}

ClassDraws BirthDraws(std::int32_t mothers, std::int32_t birth_chance) {
  if (mothers <= 0) return {};
  const auto draws = static_cast<std::uint32_t>(mothers);
  if (birth_chance <= 0 || birth_chance >= kPerMille) return {draws, false, 0};
  return {draws, true, DrawThreshold(birth_chance)};
}

std::int32_t CalvesOf(std::int32_t mothers, std::int32_t birth_chance, std::uint32_t at_or_above) {
  if (mothers <= 0 || birth_chance <= 0) return 0;
  if (birth_chance >= kPerMille) return mothers;
  return mothers - static_cast<std::int32_t>(at_or_above);
}

std::int32_t CountSurvivors(std::uint32_t& seed, std::int32_t females, std::int32_t death_risk) {
  const ClassDraws draws[] = {SurvivorDraws(females, death_risk)};
  std::uint32_t at_or_above[1];
  seed = CountClasses(seed, draws, at_or_above);
  return SurvivorsOf(females, death_risk, at_or_above[0]);
}

std::int32_t CountBirths(std::uint32_t& seed, std::int32_t mothers, std::int32_t birth_chance) {
  const ClassDraws draws[] = {BirthDraws(mothers, birth_chance)};
  std::uint32_t at_or_above[1];
  seed = CountClasses(seed, draws, at_or_above);
  return CalvesOf(mothers, birth_chance, at_or_above[0]);
}

bool CounterAvailable(DrawCounter counter) {
  switch (counter) {
    case DrawCounter::Portable:
      return true;
    case DrawCounter::Avx2:
      return Avx2Available();
    case DrawCounter::Avx512:
      return Avx512Available();
  }
  return false;
}

DrawCounter BestCounter() {
  static const DrawCounter best = Avx512Available() ? DrawCounter::Avx512
                                  : Avx2Available() ? DrawCounter::Avx2
                                                    : DrawCounter::Portable;
  return best;
}

CountLoop LoopOf(DrawCounter counter) {
  switch (counter) {
    case DrawCounter::Avx2:
      return CountAtOrAboveAvx2;
    case DrawCounter::Avx512:
      return CountAtOrAboveAvx512;
    case DrawCounter::Portable:
      break;
  }
  return CountAtOrAbovePortable;
}

const char* CounterName(DrawCounter counter) {
  switch (counter) {
    case DrawCounter::Avx2:
      return "AVX2";
    case DrawCounter::Avx512:
      return "AVX-512";
    case DrawCounter::Portable:
      break;
  }
  return "portable";
}

}  // namespace lumaq
