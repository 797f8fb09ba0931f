// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/draw_count.h"

#include <algorithm>
#include <atomic>

#include "model/draw_count_worker.h"
#include "model/draw_counter_choice.h"
#include "model/draw_pieces.h"
#include "model/generator_jump.h"
#include "model/model_state.h"

namespace lumaq {

namespace {

// The most classes a run holds: a year's deaths count every age class, its births one fewer.
constexpr std::size_t kMaxClasses = kAgeClasses;

// A run shared with the worker (draw_pieces.h).
struct SplitRun {
  // The seed that position 0 of the run is drawn from. Each class covers a stretch of positions
  // after it.
  std::uint32_t Seed;
  std::span<const ClassDraws> Classes;
  // The sum of the classes' draws. Positions 0 to Draws − 1 are handed out in pieces to whichever
  // thread takes them first.
  std::uint64_t Draws;
  PositionsLoop Count;
  // The first position no thread has taken yet, and the worker's counts, each in a cache line
  // of its own so that neither thread's writes slow the other's reads.
  alignas(64) std::atomic<std::uint64_t> Taken{0};
  // Sized to kMaxClasses. This is why CountClasses splits only runs of that many classes or fewer.
  alignas(64) std::uint32_t WorkerAtOrAbove[kMaxClasses] = {};

  // Takes pieces through Taken until no position is left. Each thread passes its own counts, so no
  // count needs to be atomic.
  void CountPieces(std::uint32_t* at_or_above) {
    lumaq::CountPieces(Taken, Draws, Count, Seed, Classes, at_or_above);
  }

  // The worker's entry point, with the run passed as void* as TryStart takes it.
  static void CountOnWorker(void* run) {
    auto& r = *static_cast<SplitRun*>(run);
    r.CountPieces(r.WorkerAtOrAbove);
  }
};

}  // namespace

std::uint32_t CountSeedsAtOrAbove(std::uint32_t seed, std::uint32_t draws,
                                  std::uint32_t threshold) {
  // Chosen once, at the first call, from BestCounter, and kept for every later call.
  static const CountLoop loop = LoopOf(BestCounter());
  return loop(seed, draws, threshold);
}

std::uint32_t CountClasses(std::uint32_t seed, std::span<const ClassDraws> classes,
                           std::span<std::uint32_t> at_or_above, const CountOptions& options) {
  // Only the first classes.size() entries are cleared and set, so at_or_above must hold at least
  // that many.
  std::fill_n(at_or_above.begin(), classes.size(), 0u);
  std::uint64_t draws = 0;
  for (const ClassDraws& c : classes) draws += c.Draws;
  const PositionsLoop count = PositionsLoopOf(options.Counter);
  // Splits only runs of at least 2 draws and at least options.SplitFrom, whose classes fit the
  // worker's array. Any other run is counted here alone.
  if (draws >= options.SplitFrom && draws >= 2 && classes.size() <= kMaxClasses) {
    DrawWorker* worker = DrawWorker::Shared();
    // The run lives on this stack, so Finish must return before this function does.
    SplitRun run{seed, classes, draws, count};
    if (worker && worker->TryStart(SplitRun::CountOnWorker, &run)) {
      run.CountPieces(at_or_above.data());
      // The worker's counts are added only when its task ran.
      if (worker->Finish())
        for (std::size_t i = 0; i < classes.size(); ++i) at_or_above[i] += run.WorkerAtOrAbove[i];
      // Split or not, the seed returned is the one after all the draws.
      return JumpSeed(seed, draws);
    }
  }
  count(seed, classes, 0, draws, at_or_above.data());
  return JumpSeed(seed, draws);
}

std::int32_t CountSurvivors(std::uint32_t& seed, std::int32_t females, std::int32_t death_risk) {
  const ClassDraws draws[] = {SurvivorDraws(females, death_risk)};
  std::uint32_t at_or_above[1];
  // With one class, at_or_above[0] is its whole count. The seed moves past its draws.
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
  // Reached only by a value outside the enumerators.
  return false;
}

DrawCounter BestCounter() {
  // The environment's choice is read once and kept for the process.
  static const DrawCounter chosen = CounterChoiceOfEnvironment().Counter;
  return chosen;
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

// AVX-512 has its own positions loop. The others wrap their per-seed loop in CountPositionsWith.
PositionsLoop PositionsLoopOf(DrawCounter counter) {
  switch (counter) {
    case DrawCounter::Avx2:
      return CountPositionsWith<CountAtOrAboveAvx2>;
    case DrawCounter::Avx512:
      return CountPositionsAvx512;
    case DrawCounter::Portable:
      break;
  }
  return CountPositionsWith<CountAtOrAbovePortable>;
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
