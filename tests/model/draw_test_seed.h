// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The seed of a random draw test: LUMAQ_DRAW_TEST_SEED when set, so that a failure can be
// replayed, a fresh one otherwise; printed either way.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <random>

namespace lumaq {

inline unsigned DrawTestSeed() {
  unsigned seed;
  if (const char* text = std::getenv("LUMAQ_DRAW_TEST_SEED"))
    seed = static_cast<unsigned>(std::strtoul(text, nullptr, 10));
  else
    seed = std::random_device{}();
  std::printf("random test seed %u (LUMAQ_DRAW_TEST_SEED=%u replays it)\n", seed, seed);
  return seed;
}

}  // namespace lumaq
