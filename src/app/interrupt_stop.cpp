// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/interrupt_stop.h"

#include <signal.h>

#include <array>
#include <atomic>
#include <csignal>

namespace lumaq {

namespace {

// The signal that came, set by the handler: a lock-free atomic is all a handler may touch
// here, and the sweep's threads read it.
std::atomic<int> signal_number = 0;
static_assert(std::atomic<int>::is_always_lock_free);

constexpr std::array kSignals = {SIGINT, SIGTERM};
std::array<struct sigaction, kSignals.size()> former_actions;

extern "C" void OnSignal(int number) {
  int none = 0;
  signal_number.compare_exchange_strong(none, number);
}

}  // namespace

InterruptStop::InterruptStop() {
  signal_number = 0;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    sigaction(kSignals[i], nullptr, &former_actions[i]);
    // A program started with the signal ignored (SIGINT in the background of a shell) keeps
    // ignoring it.
    if (former_actions[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Writes and reads go on after the signal; the next one acts as the default does.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(kSignals[i], &action, nullptr);
  }
}

InterruptStop::~InterruptStop() {
  for (std::size_t i = 0; i < kSignals.size(); ++i)
    sigaction(kSignals[i], &former_actions[i], nullptr);
}

bool InterruptStop::Interrupted() const { return signal_number != 0; }

int InterruptStop::ExitStatus() const {
  const int number = signal_number;
  return number == 0 ? 0 : 128 + number;
}

}  // namespace lumaq
