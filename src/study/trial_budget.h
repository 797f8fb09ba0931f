// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The memory a recorder may spend on what it keeps of every year of a trial (its totals, its
// classes): a count of values, one a year. A trial is kept whole or not at all, so it takes
// room for every year it may run when it starts, and gives back what it did not use when it
// ends early or is dropped.
#pragma once

#include <cstdint>

namespace lumaq {

class TrialBudget {
 public:
  explicit TrialBudget(std::int64_t values) : left_(values) {}

  // Takes the room of a trial of up to `years` years, year 0 included (years + 1 values);
  // false, taking nothing, when that is more than is left.
  bool Take(std::int32_t years) {
    const std::int64_t needed = static_cast<std::int64_t>(years) + 1;
    if (needed > left_) return false;
    left_ -= needed;
    return true;
  }
  // A trial that took the room of `years` years ended after `run` of them: the rest comes back.
  void Ended(std::int32_t years, std::int32_t run) {
    left_ += static_cast<std::int64_t>(years) - run;
  }
  // A trial that took the room of `years` years was dropped: all of it comes back.
  void Dropped(std::int32_t years) { left_ += static_cast<std::int64_t>(years) + 1; }

  std::int64_t Left() const { return left_; }

 private:
  std::int64_t left_;
};

}  // namespace lumaq
