// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+C in lumaq-batch: SIGINT stops the run after the current year, as Escape does in the
// window, and the program then prints the results so far and exits with status 130. A second
// SIGINT ends the program at once, as the signal does by default.
#pragma once

#include "model/run_observer.h"

namespace lumaq {

class InterruptStop : public RunObserver {
 public:
  // Takes SIGINT while it lives; the former handling comes back with its end.
  InterruptStop();
  ~InterruptStop() override;
  InterruptStop(const InterruptStop&) = delete;
  InterruptStop& operator=(const InterruptStop&) = delete;

  // Whether SIGINT came since this was made.
  bool StopRequested() override { return Interrupted(); }
  bool Interrupted() const;
};

}  // namespace lumaq
