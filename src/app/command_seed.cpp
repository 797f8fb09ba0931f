// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_seed.h"

#include <sys/random.h>  // getrandom
#include <unistd.h>      // getpid

#include <chrono>

namespace lumaq {

namespace {

std::uint64_t SplitMix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace

std::uint32_t MixSeed(std::uint64_t random, std::uint64_t clock_ns, std::uint64_t pid) {
  const std::uint64_t mixed = SplitMix(SplitMix(SplitMix(random) ^ clock_ns) ^ pid);
  return static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
}

std::uint32_t CommandSeed() {
  std::uint64_t random = 0;
  // Without random bytes (an old kernel, a sandbox) the clock and the process id still differ
  // between processes started together.
  if (getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random))
    random = 0;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return MixSeed(
      random,
      static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
      static_cast<std::uint64_t>(getpid()));
}

}  // namespace lumaq
