// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Two runs of classes, one drawn right after the other, counted with the worker thread while
// this thread goes on with other work between them.
//
// The early run is wanted first: this thread counts it, the worker helping once it has counted
// all it can of the late run, which it starts on at once. The late run is wanted later; one more
// class may be appended to it while it is counted, which seals it. Joining it counts on this
// thread whatever the worker has not taken yet, so that both threads end at about the same time.
//
// Whoever counts the early run or joins the late one checks first that they are exactly the
// draws wanted (EarlyIs, LateIs); a count ahead of draws that then go otherwise is cancelled.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "model/draw_count.h"
#include "model/model_state.h"

namespace lumaq {

class CountAhead {
 public:
  // The most classes the two runs hold together: a year's births and deaths.
  static constexpr std::size_t kMaxClasses = 2 * kAgeClasses;

  CountAhead();
  // Cancels the runs still going.
  ~CountAhead();
  CountAhead(const CountAhead&) = delete;
  CountAhead& operator=(const CountAhead&) = delete;

  // Starts counting `early` and then `late` (fewer than kMaxClasses in all), drawn one after the
  // other from `seed`, with `counter`. Returns false, starting nothing, when the worker is absent
  // or taken.
  bool Start(std::uint32_t seed, std::span<const ClassDraws> early,
             std::span<const ClassDraws> late, DrawCounter counter);
  // Whether runs are going (started, neither joined nor cancelled).
  bool Going() const;

  // Whether the early run, not yet counted, is `classes` from `seed`.
  bool EarlyIs(std::uint32_t seed, std::span<const ClassDraws> classes) const;
  // Counts the early run and sets at_or_above[i] for each of its classes, as CountClasses does.
  // Returns the seed after it.
  std::uint32_t CountEarly(std::span<std::uint32_t> at_or_above);

  // Appends the class drawn after the others and seals the late run.
  void AppendAndSeal(const ClassDraws& last);
  // Whether the early run is counted and the late one sealed and exactly `classes` from `seed`
  // with `counter`.
  bool LateIs(std::uint32_t seed, std::span<const ClassDraws> classes, DrawCounter counter) const;
  // Ends a sealed late run: counts what is left of it, waits for the worker and sets
  // at_or_above[i] for each of its classes. Returns the seed after all the draws.
  std::uint32_t Join(std::span<std::uint32_t> at_or_above);

  // Ends the runs going, if any, without their counts.
  void Cancel();

 private:
  struct Run;

  std::unique_ptr<Run> run_;  // where the worker finds the runs: it must not move
  bool going_ = false;
  bool early_counted_ = false;
};

}  // namespace lumaq
