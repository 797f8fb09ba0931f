// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A second thread for the draw counts. It is started by the first count large enough to share
// and kept for the life of the program, so that no year pays for starting a thread; between
// tasks it waits briefly awake, then asleep.
//
// A task handed over may still be waiting when its caller has done all the work itself (on a
// busy machine the worker may not get a processor in time): the caller then takes it back
// instead of waiting for the worker to wake.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace lumaq {

// How long a thread that expects the other soon keeps looking before it sleeps: long enough for
// the hand-overs within a year's count, a few microseconds apart, short enough that a worker
// between years sleeps rather than spends a processor waiting (once 200 µs, which with herds of
// 5,000 to 25,000 females cost more processor time than the years themselves).
inline constexpr auto kStayAwake = std::chrono::microseconds(5);

// Spins until `done` holds, for at most kStayAwake; true when it holds.
template <typename Done>
bool SpinUntil(Done done) {
  const auto until = std::chrono::steady_clock::now() + kStayAwake;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      if (done()) return true;
      __builtin_ia32_pause();
    }
    if (std::chrono::steady_clock::now() >= until) return done();
  }
}

class DrawWorker {
 public:
  using Task = void (*)(void* context);

  // The program's worker, started at the first call; nullptr where the process may run on one
  // processor only, or where the system gives no thread.
  static DrawWorker* Shared();

  // Hands task(context) to the worker. Returns false, starting nothing, while the worker is
  // taken by another caller; otherwise the caller must call Finish before any other use.
  bool TryStart(Task task, void* context);
  // Takes the task back if the worker has not begun it, or waits until it has run; then frees
  // the worker. Returns whether the task ran.
  bool Finish();

  DrawWorker();
  ~DrawWorker();
  DrawWorker(const DrawWorker&) = delete;
  DrawWorker& operator=(const DrawWorker&) = delete;

 private:
  enum State : std::uint32_t { kIdle, kPosted, kRunning, kDone, kStopping };

  void Serve();

  std::atomic<bool> taken_{false};
  // The task's fields are published by the store of kPosted.
  std::atomic<std::uint32_t> state_{kIdle};
  Task task_ = nullptr;
  void* context_ = nullptr;
  std::thread thread_;
};

}  // namespace lumaq
