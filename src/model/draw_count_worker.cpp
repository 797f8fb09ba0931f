// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/draw_count_worker.h"

#include <sched.h>

#include <memory>
#include <system_error>

namespace lumaq {

namespace {

// Counts the processors in this process's affinity mask, which can be fewer than the machine has;
// only when the mask cannot be read does it fall back on hardware_concurrency, whose 0 for
// "unknown" also gives false.
bool TwoProcessorsToRunOn() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set) >= 2;
  return std::thread::hardware_concurrency() >= 2;
}

}  // namespace

// The local static is built once, even when several threads call at once, and lives until the
// program exits, when its destructor stops and joins the thread.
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

// thread_ is declared last, so taken_, state_, task_ and context_ are already set when Serve first
// reads them.
DrawWorker::DrawWorker() : thread_([this] { Serve(); }) {}

DrawWorker::~DrawWorker() {
  state_.store(kStopping, std::memory_order_release);
  state_.notify_all();
  thread_.join();
}

// The exchange on taken_ lets one caller at a time own the worker until its Finish. task_ and
// context_ are written before the release store of kPosted, so Serve's acquire load sees them.
bool DrawWorker::TryStart(Task task, void* context) {
  if (taken_.exchange(true, std::memory_order_acquire)) return false;
  task_ = task;
  context_ = context;
  state_.store(kPosted, std::memory_order_release);
  state_.notify_all();
  return true;
}

bool DrawWorker::Finish() {
  std::uint32_t state = kPosted;
  // Only one of this exchange and Serve's kPosted to kRunning exchange can succeed, so the task
  // never runs twice and is never lost.
  const bool took_back = state_.compare_exchange_strong(state, kIdle, std::memory_order_acq_rel);
  if (!took_back) {
    const auto done = [&] { return state_.load(std::memory_order_acquire) == kDone; };
    if (!SpinUntil(done))
      for (std::uint32_t seen; (seen = state_.load(std::memory_order_acquire)) != kDone;)
        state_.wait(seen, std::memory_order_acquire);
    // Back to kIdle before taken_ is freed, so the next TryStart starts from an idle worker.
    state_.store(kIdle, std::memory_order_release);
  }
  taken_.store(false, std::memory_order_release);
  return !took_back;
}

void DrawWorker::Serve() {
  for (;;) {
    std::uint32_t state = state_.load(std::memory_order_acquire);
    if (state == kStopping) return;
    if (state == kPosted &&
        state_.compare_exchange_strong(state, kRunning, std::memory_order_acq_rel)) {
      task_(context_);
      state_.store(kDone, std::memory_order_release);
      state_.notify_all();
      continue;
    }
    // Nothing to do (or the task was just taken back): wait for the next change.
    const auto changed = [&] { return state_.load(std::memory_order_acquire) != state; };
    // wait blocks only while state_ still equals the state loaded, so a change made between the
    // load and the wait is not missed.
    if (!SpinUntil(changed)) state_.wait(state, std::memory_order_acquire);
  }
}

}  // namespace lumaq
