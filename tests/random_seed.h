// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The seed of a randomized test: LUMAQ_TEST_SEED when set (to replay a failure), else a fresh
// one from std::random_device. It is printed either way, with the command that replays it.
#pragma once

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace lumaq {

inline std::uint32_t RandomTestSeed() {
  const char* text = std::getenv("LUMAQ_TEST_SEED");
  const std::uint32_t seed = text != nullptr && *text != '\0'
                                 ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10))
                                 : std::random_device()();
  std::printf("seed %" PRIu32 " (LUMAQ_TEST_SEED=%" PRIu32 " replays it)\n", seed, seed);
  std::fflush(stdout);
  return seed;
}

}  // namespace lumaq
