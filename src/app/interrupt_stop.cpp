// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/interrupt_stop.h"

#include <signal.h>

#include <csignal>

namespace lumaq {

namespace {

// Set by the handler: the only thing a signal handler may safely do here.
volatile std::sig_atomic_t interrupted = 0;
struct sigaction former_action;

extern "C" void OnInterrupt(int) { interrupted = 1; }

}  // namespace

InterruptStop::InterruptStop() {
  interrupted = 0;
  sigaction(SIGINT, nullptr, &former_action);
  // A program started with SIGINT ignored (in the background of a shell) keeps ignoring it.
  if (former_action.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // Writes and reads go on after the signal; the next SIGINT acts as the default does.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
}

InterruptStop::~InterruptStop() { sigaction(SIGINT, &former_action, nullptr); }

bool InterruptStop::Interrupted() const { return interrupted != 0; }

}  // namespace lumaq
