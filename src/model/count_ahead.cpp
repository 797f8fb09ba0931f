// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/count_ahead.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

#include "model/draw_count_worker.h"
#include "model/draw_pieces.h"
#include "model/generator_jump.h"

namespace lumaq {

namespace {

// The top bit of the known draws marks a sealed late run.
constexpr std::uint64_t kSealed = std::uint64_t{1} << 63;

}  // namespace

// Positions 0 to EarlyDraws − 1 are the early run's, the later ones the late run's; each run
// has its own first position not taken yet.
struct CountAhead::Run {
  // What the worker reads first, and the positions taken: one cache line, so that a start
  // hands it over in one transfer.
  alignas(64) std::uint32_t Seed = 0;
  // Written by the caller, read by both threads: the classes' number, then the draws they hold
  // (with kSealed once no class can follow), each published after the classes it covers.
  std::atomic<std::uint32_t> Size{0};
  std::atomic<std::uint64_t> Known{0};
  PositionsLoop Count = nullptr;  // the counter's loop
  std::uint64_t EarlyDraws = 0;
  std::uint32_t EarlySize = 0;
  std::atomic<std::uint64_t> EarlyTaken{0};
  std::atomic<std::uint64_t> LateTaken{0};
  std::atomic<std::uint64_t> EarlyDone{0};  // the early draws counted so far
  std::array<ClassDraws, kMaxClasses> Classes{};
  // Each thread's counts, in lines of their own; the worker clears its own when it starts.
  alignas(64) std::array<std::uint32_t, kMaxClasses> CallerAtOrAbove{};
  alignas(64) std::array<std::uint32_t, kMaxClasses> WorkerAtOrAbove{};

  std::span<const ClassDraws> Published() const {
    return {Classes.data(), Size.load(std::memory_order_acquire)};
  }

  std::uint64_t CountEarlyPieces(std::uint32_t* at_or_above) {
    const std::uint64_t counted =
        CountPieces(EarlyTaken, EarlyDraws, Count, Seed, Published(), at_or_above);
    if (counted != 0) EarlyDone.fetch_add(counted, std::memory_order_acq_rel);
    return counted;
  }

  // The worker's task: the late run's pieces, then the early run's, as long as there are any;
  // then, while the late run is not sealed, a wait for more.
  static void CountOnWorker(void* run) {
    auto& r = *static_cast<Run*>(run);
    r.WorkerAtOrAbove.fill(0);
    for (;;) {
      const std::uint64_t known = r.Known.load(std::memory_order_acquire);
      if (CountPieces(r.LateTaken, known & ~kSealed, r.Count, r.Seed, r.Published(),
                      r.WorkerAtOrAbove.data()) != 0 ||
          r.CountEarlyPieces(r.WorkerAtOrAbove.data()) != 0)
        continue;
      if (known & kSealed) return;
      const auto changed = [&] { return r.Known.load(std::memory_order_acquire) != known; };
      if (!SpinUntil(changed)) r.Known.wait(known, std::memory_order_acquire);
    }
  }
};

CountAhead::CountAhead() = default;

CountAhead::~CountAhead() { Cancel(); }

bool CountAhead::Start(std::uint32_t seed, std::span<const ClassDraws> early,
                       std::span<const ClassDraws> late, DrawCounter counter) {
  if (going_ || early.size() + late.size() >= kMaxClasses) return false;
  DrawWorker* worker = DrawWorker::Shared();
  if (worker == nullptr) return false;
  // Made at the first start only, so that a press too small to count ahead allocates nothing.
  if (!run_) run_ = std::make_unique<Run>();
  Run& r = *run_;
  r.Seed = seed;
  r.Count = PositionsLoopOf(counter);
  std::copy(late.begin(), late.end(), std::copy(early.begin(), early.end(), r.Classes.begin()));
  r.EarlySize = static_cast<std::uint32_t>(early.size());
  r.EarlyDraws = 0;
  for (const ClassDraws& c : early) r.EarlyDraws += c.Draws;
  std::uint64_t draws = r.EarlyDraws;
  for (const ClassDraws& c : late) draws += c.Draws;
  r.CallerAtOrAbove.fill(0);
  r.Size.store(static_cast<std::uint32_t>(early.size() + late.size()), std::memory_order_relaxed);
  r.Known.store(draws, std::memory_order_relaxed);
  r.EarlyTaken.store(0, std::memory_order_relaxed);
  r.EarlyDone.store(0, std::memory_order_relaxed);
  r.LateTaken.store(r.EarlyDraws, std::memory_order_relaxed);
  early_counted_ = false;
  // The worker's start publishes the runs.
  going_ = worker->TryStart(Run::CountOnWorker, &r);
  return going_;
}

bool CountAhead::Going() const { return going_; }

bool CountAhead::EarlyIs(std::uint32_t seed, std::span<const ClassDraws> classes) const {
  if (!going_) return false;
  const Run& r = *run_;
  return !early_counted_ && r.Seed == seed && r.EarlySize == classes.size() &&
         std::equal(classes.begin(), classes.end(), r.Classes.begin());
}

std::uint32_t CountAhead::CountEarly(std::span<std::uint32_t> at_or_above) {
  Run& r = *run_;
  const std::uint64_t counted_here = r.CountEarlyPieces(r.CallerAtOrAbove.data());
  // The worker may still be on a piece of its own.
  const auto done = [&] { return r.EarlyDone.load(std::memory_order_acquire) == r.EarlyDraws; };
  while (!SpinUntil(done)) std::this_thread::yield();
  // The worker's counts hold what it counted only if it counted any.
  const bool worker_counted = counted_here < r.EarlyDraws;
  for (std::size_t i = 0; i < r.EarlySize; ++i)
    at_or_above[i] = r.CallerAtOrAbove[i] + (worker_counted ? r.WorkerAtOrAbove[i] : 0);
  early_counted_ = true;
  return JumpSeed(r.Seed, r.EarlyDraws);
}

void CountAhead::AppendAndSeal(const ClassDraws& last) {
  Run& r = *run_;
  const std::size_t size = r.Size.load(std::memory_order_relaxed);
  r.Classes[size] = last;
  r.Size.store(size + 1, std::memory_order_release);
  const std::uint64_t known = r.Known.load(std::memory_order_relaxed);
  r.Known.store((known + last.Draws) | kSealed, std::memory_order_release);
  r.Known.notify_all();
}

bool CountAhead::LateIs(std::uint32_t seed, std::span<const ClassDraws> classes,
                        DrawCounter counter) const {
  if (!going_) return false;
  const Run& r = *run_;
  return early_counted_ && (r.Known.load(std::memory_order_relaxed) & kSealed) &&
         JumpSeed(r.Seed, r.EarlyDraws) == seed && r.Count == PositionsLoopOf(counter) &&
         r.Size.load(std::memory_order_relaxed) == r.EarlySize + classes.size() &&
         std::equal(classes.begin(), classes.end(), r.Classes.begin() + r.EarlySize);
}

std::uint32_t CountAhead::Join(std::span<std::uint32_t> at_or_above) {
  Run& r = *run_;
  const std::size_t size = r.Size.load(std::memory_order_relaxed);
  const std::uint64_t draws = r.Known.load(std::memory_order_relaxed) & ~kSealed;
  CountPieces(r.LateTaken, draws, r.Count, r.Seed, r.Published(), r.CallerAtOrAbove.data());
  // A task taken back unrun counted nothing.
  const bool worker_ran = DrawWorker::Shared()->Finish();
  for (std::size_t i = r.EarlySize; i < size; ++i)
    at_or_above[i - r.EarlySize] = r.CallerAtOrAbove[i] + (worker_ran ? r.WorkerAtOrAbove[i] : 0);
  going_ = false;
  return JumpSeed(r.Seed, draws);
}

void CountAhead::Cancel() {
  if (!going_) return;
  Run& r = *run_;
  // Sealed, and every position taken, so that the worker stops after the piece it is on.
  r.Known.store(r.Known.load(std::memory_order_relaxed) | kSealed, std::memory_order_release);
  r.Known.notify_all();
  r.EarlyTaken.store(~kSealed, std::memory_order_relaxed);
  r.LateTaken.store(~kSealed, std::memory_order_relaxed);
  DrawWorker::Shared()->Finish();
  going_ = false;
}

}  // namespace lumaq
