// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The two loops of a simulated year's draws. They give exactly the counts and the seed of one
// draw per female in the order given here, but count each class's draws many at a time
// (draw_count.h), a long year's shared with a second thread; only a year of very few females is
// drawn one by one. They work in place on Pop and allocate nothing (DeathsAhead allocates what
// it shares with the worker once, at its first count ahead).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/count_ahead.h"
#include "model/draw_count.h"
#include "model/model_state.h"

namespace lumaq {

// For each class a from 15 down to 0: Pop[a + 1] = 0, then one draw r in 0..999 per female of
// class a (none for a count of 0 or below); she survives into Pop[a + 1] when r >= DeathRisk[a].
// Walking from the oldest class down moves each class up in place; with DeathRisk[15] = 1000
// nobody reaches slot 16.
void MortalityAndAgeing(ModelState& m);
// The same with the given counter, split and least draws per class to count.
void MortalityAndAgeing(ModelState& m, const CountOptions& options);

// Pop[0] = 0, then for each slot k from 15 down to 1 one draw r in 0..999 per female now in
// slot k; she has a calf, counted in Pop[0], when r < BirthChance[k]. The caller makes sure
// the calves fit in a 32-bit count.
void Births(ModelState& m);
// The same with the given counter, split and least draws per class to count.
void Births(ModelState& m, const CountOptions& options);

// A year's births as runs of draws: neighbouring slots with the same chance count as one run,
// since only the calves' total is wanted and each run counted costs a start of its own.
class BirthRuns {
 public:
  static constexpr std::size_t kMaxRuns = kAgeClasses - 1;  // slots 15 down to 1

  explicit BirthRuns(const ModelState& m);
  // The runs, drawn one after the other from slot 15 down.
  std::span<const ClassDraws> Runs() const { return {runs_.data(), size_}; }
  // The calves, given each run's count of draws at or above its threshold.
  std::int32_t Calves(const std::uint32_t* at_or_above) const;

 private:
  std::array<ClassDraws, kMaxRuns> runs_{};
  std::size_t size_ = 0;
  std::int64_t certain_calves_ = 0;  // of slots whose every mother calves
};

// From this many draws in next year's classes 1 to 15 on, they are counted ahead: the size
// from which a year is also split (kSplitDraws). Below it the hand-overs cost the worker more
// than a year lasts: with 6,400 females a steady herd's trials took 0.59 s of real time on two
// cores against 0.46 s pinned to one, with 1.16 s of processor time, when counting ahead began
// at 4,096 draws; BM_SteadyAheadFrom shows the same on the AVX-512 machine of
// docs/performance.md (12,800 females: 3.5 times the processor time of not counting ahead).
// Growing trials lose about 1 % by starting here rather than at 4,096 draws
// (BM_TrialCountedAheadFrom).
inline constexpr std::uint64_t kAheadDraws = kSplitDraws;

// The years of one press, their deaths counted a year ahead where that pays. Next year's
// classes 1 to 15 are this year's survivors and their draws follow this year's births, so once
// a year's deaths are drawn the worker thread can count most of next year's deaths while this
// thread counts the births (helped by the worker at the end) and shows the year; the calves,
// next year's class 0, join at the end of the births. A year uses the count ahead only when it
// starts from exactly the seed and the classes counted; otherwise (a trial ended, a stop) the count
// is dropped. The counts, and so every result, are those of drawing one by one.
class DeathsAhead {
 public:
  // Next year's deaths are counted ahead from `from` draws on (BM_TrialCountedAheadFrom).
  explicit DeathsAhead(std::uint64_t from = kAheadDraws) : from_(from) {}

  // Whether the trial may go on after the year about to be drawn: at its last year nothing is
  // counted ahead.
  void SetMoreYears(bool more) { more_years_ = more; }

  // MortalityAndAgeing and Births with the best counter, next year's deaths counted ahead.
  void MortalityAndAgeing(ModelState& m);
  void Births(ModelState& m);

  // The years whose deaths were counted ahead.
  std::int64_t YearsCountedAhead() const { return years_counted_ahead_; }

 private:
  void CountNextYear(const ModelState& m);

  CountAhead ahead_;
  std::uint64_t from_;
  bool more_years_ = true;
  std::int64_t years_counted_ahead_ = 0;
};

}  // namespace lumaq
