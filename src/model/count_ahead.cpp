#include "model/count_ahead.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "model/draw_count_worker.h"
#include "model/draw_pieces.h"
#include "model/generator_jump.h"

namespace lumaq {

namespace {

// The top bit of the known draws marks a sealed run.
constexpr std::uint64_t kSealed = std::uint64_t{1} << 63;

}  // namespace

struct CountAhead::Run {
  std::uint32_t Seed = 0;
  DrawCounter Counter = DrawCounter::Portable;
  PositionsLoop Count = nullptr;
  std::array<ClassDraws, kMaxClasses> Classes{};
  // Written by the caller, read by both threads: the classes' number, then the draws they hold
  // (with kSealed once no class can follow), each published after the classes it covers.
  alignas(64) std::atomic<std::size_t> Size{0};
  std::atomic<std::uint64_t> Known{0};
  // The first position no thread has taken yet, and the worker's counts: each in a cache line
  // of its own, so that neither thread's writes slow the other's reads.
  alignas(64) std::atomic<std::uint64_t> Taken{0};
  alignas(64) std::array<std::uint32_t, kMaxClasses> WorkerAtOrAbove{};

  std::span<const ClassDraws> Published() const {
    return {Classes.data(), Size.load(std::memory_order_acquire)};
  }

  // The worker's task: pieces as long as there are any, and while the run is not sealed, a
  // wait for more.
  static void CountOnWorker(void* run) {
    auto& r = *static_cast<Run*>(run);
    for (;;) {
      const std::uint64_t known = r.Known.load(std::memory_order_acquire);
      if (CountPieces(r.Taken, known & ~kSealed, r.Count, r.Seed, r.Published(),
                      r.WorkerAtOrAbove.data()))
        continue;
      if (known & kSealed) return;
      const auto changed = [&] { return r.Known.load(std::memory_order_acquire) != known; };
      if (!SpinUntil(changed)) r.Known.wait(known, std::memory_order_acquire);
    }
  }
};

CountAhead::CountAhead() : run_(std::make_unique<Run>()) {}

CountAhead::~CountAhead() { Cancel(); }

bool CountAhead::Start(std::uint32_t seed, std::span<const ClassDraws> classes,
                       DrawCounter counter) {
  if (going_ || classes.size() >= kMaxClasses) return false;
  DrawWorker* worker = DrawWorker::Shared();
  if (worker == nullptr) return false;
  Run& r = *run_;
  r.Seed = seed;
  r.Counter = counter;
  r.Count = PositionsLoopOf(counter);
  std::copy(classes.begin(), classes.end(), r.Classes.begin());
  std::uint64_t draws = 0;
  for (const ClassDraws& c : classes) draws += c.Draws;
  r.Size.store(classes.size(), std::memory_order_relaxed);
  r.Known.store(draws, std::memory_order_relaxed);
  r.Taken.store(0, std::memory_order_relaxed);
  r.WorkerAtOrAbove.fill(0);
  // The worker's start publishes the run.
  going_ = worker->TryStart(Run::CountOnWorker, &r);
  return going_;
}

bool CountAhead::Going() const { return going_; }

void CountAhead::AppendAndSeal(const ClassDraws& last) {
  Run& r = *run_;
  const std::size_t size = r.Size.load(std::memory_order_relaxed);
  r.Classes[size] = last;
  r.Size.store(size + 1, std::memory_order_release);
  const std::uint64_t known = r.Known.load(std::memory_order_relaxed);
  r.Known.store((known + last.Draws) | kSealed, std::memory_order_release);
  r.Known.notify_all();
}

bool CountAhead::Counts(std::uint32_t seed, std::span<const ClassDraws> classes,
                        DrawCounter counter) const {
  const Run& r = *run_;
  return going_ && (r.Known.load(std::memory_order_relaxed) & kSealed) && r.Seed == seed &&
         r.Counter == counter && r.Size.load(std::memory_order_relaxed) == classes.size() &&
         std::equal(classes.begin(), classes.end(), r.Classes.begin());
}

std::uint32_t CountAhead::Join(std::span<std::uint32_t> at_or_above) {
  Run& r = *run_;
  const std::size_t size = r.Size.load(std::memory_order_relaxed);
  const std::uint64_t draws = r.Known.load(std::memory_order_relaxed) & ~kSealed;
  std::fill_n(at_or_above.begin(), size, 0u);
  CountPieces(r.Taken, draws, r.Count, r.Seed, r.Published(), at_or_above.data());
  if (DrawWorker::Shared()->Finish())
    for (std::size_t i = 0; i < size; ++i) at_or_above[i] += r.WorkerAtOrAbove[i];
  going_ = false;
  return JumpSeed(r.Seed, draws);
}

void CountAhead::Cancel() {
  if (!going_) return;
  Run& r = *run_;
  // Sealed, and every position taken, so that the worker stops after the piece it is on.
  r.Known.store(r.Known.load(std::memory_order_relaxed) | kSealed, std::memory_order_release);
  r.Known.notify_all();
  r.Taken.store(~kSealed, std::memory_order_relaxed);
  DrawWorker::Shared()->Finish();
  going_ = false;
}

}  // namespace lumaq
