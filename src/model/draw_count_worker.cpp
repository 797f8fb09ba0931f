#include "model/draw_count_worker.h"

#include <sched.h>

#include <chrono>
#include <memory>
#include <system_error>

namespace lumaq {

namespace {

// How long a thread that expects the other soon keeps looking before it sleeps: the years of
// a run hand over their counts a few microseconds apart, and waking a sleeping thread takes
// longer than that.
constexpr auto kAwake = std::chrono::microseconds(200);

// Spins until `done` holds, for at most kAwake; true when it holds.
template <typename Done>
bool SpinUntil(Done done) {
  const auto until = std::chrono::steady_clock::now() + kAwake;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      if (done()) return true;
      __builtin_ia32_pause();
    }
    if (std::chrono::steady_clock::now() >= until) return done();
  }
}

bool TwoProcessorsToRunOn() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set) >= 2;
  return std::thread::hardware_concurrency() >= 2;
}

}  // namespace

DrawWorker* DrawWorker::Shared() {
  static const std::unique_ptr<DrawWorker> worker = []() -> std::unique_ptr<DrawWorker> {
    if (!TwoProcessorsToRunOn()) return nullptr;
    try {
      return std::make_unique<DrawWorker>();
    } catch (const std::system_error&) {
      return nullptr;  // no thread to be had: every count stays on its caller's thread
    }
  }();
  return worker.get();
}

DrawWorker::DrawWorker() : thread_([this] { Serve(); }) {}

DrawWorker::~DrawWorker() {
  stopping_ = true;
  posted_.store(ticket_ + 1, std::memory_order_release);
  posted_.notify_one();
  thread_.join();
}

bool DrawWorker::TryStart(Task task, void* context) {
  if (taken_.exchange(true, std::memory_order_acquire)) return false;
  task_ = task;
  context_ = context;
  posted_.store(++ticket_, std::memory_order_release);
  posted_.notify_one();
  return true;
}

void DrawWorker::Finish() {
  const auto done = [&] { return finished_.load(std::memory_order_acquire) == ticket_; };
  if (!SpinUntil(done))
    for (std::uint32_t seen; (seen = finished_.load(std::memory_order_acquire)) != ticket_;)
      finished_.wait(seen, std::memory_order_acquire);
  taken_.store(false, std::memory_order_release);
}

void DrawWorker::Serve() {
  std::uint32_t served = 0;
  for (;;) {
    const auto posted = [&] { return posted_.load(std::memory_order_acquire) != served; };
    if (!SpinUntil(posted)) posted_.wait(served, std::memory_order_acquire);
    if (!posted()) continue;
    ++served;
    if (stopping_) return;
    task_(context_);
    finished_.store(served, std::memory_order_release);
    finished_.notify_one();
  }
}

}  // namespace lumaq
