// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The draw counters a test runs: every one this processor (and build) has. Each one it lacks is
// named in the output, so that a test never passes by leaving a counter out unsaid.
#pragma once

#include <cstdio>
#include <vector>

#include "model/draw_count_lanes.h"

namespace lumaq {

inline std::vector<DrawCounter> CountersToRun() {
  std::vector<DrawCounter> counters;
  for (DrawCounter counter : {DrawCounter::Portable, DrawCounter::Avx2, DrawCounter::Avx512}) {
    if (CounterAvailable(counter))
      counters.push_back(counter);
    else
      std::printf("the %s counter was NOT run: this processor lacks it\n", CounterName(counter));
  }
  return counters;
}

}  // namespace lumaq
