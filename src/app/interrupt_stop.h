// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+C in lumaq-batch: SIGINT stops the run after the current year, as Escape does in the
// window, and the program then prints the results so far and exits with status 130. SIGTERM
// (a job's time running out, a shutdown) does the same and exits with 143. A second signal of
// the same kind ends the program at once, as the signal does by default.
#pragma once

#include "model/run_observer.h"

namespace lumaq {

class InterruptStop : public RunObserver {
 public:
  // Takes SIGINT and SIGTERM while it lives; the former handling comes back with its end.
  InterruptStop();
  ~InterruptStop() override;
  InterruptStop(const InterruptStop&) = delete;
  InterruptStop& operator=(const InterruptStop&) = delete;

  // Whether SIGINT or SIGTERM came since this was made; safe from any thread.
  bool StopRequested() override { return Interrupted(); }
  bool Interrupted() const;
  // The exit status that says so, as the shells report a signal: 128 + its number (130 for
  // SIGINT, 143 for SIGTERM); 0 when none came.
  int ExitStatus() const;
};

}  // namespace lumaq
