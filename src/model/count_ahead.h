// A run of classes counted on the worker thread ahead of need, while this thread does other
// work. It starts with the classes known so far; one more class may be appended while it runs,
// which seals it. Joining it counts on this thread whatever the worker has not taken yet, so
// that a run joined early is still shared by both threads.
//
// Whoever joins must check first that the run counts exactly the draws wanted (Counts): a run
// counted ahead of a year that then goes otherwise is cancelled, its counts dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "model/draw_count.h"
#include "model/model_state.h"

namespace lumaq {

class CountAhead {
 public:
  // The most classes a run holds, the appended one included: a year's deaths.
  static constexpr std::size_t kMaxClasses = kAgeClasses;

  CountAhead();
  // Cancels a run still going.
  ~CountAhead();
  CountAhead(const CountAhead&) = delete;
  CountAhead& operator=(const CountAhead&) = delete;

  // Starts counting `classes` (fewer than kMaxClasses), drawn one after the other from `seed`,
  // on the worker with `counter`. Returns false, starting nothing, when the worker is absent or
  // taken.
  bool Start(std::uint32_t seed, std::span<const ClassDraws> classes, DrawCounter counter);
  // Whether a run is going (started, neither joined nor cancelled).
  bool Going() const;
  // Appends the class drawn after the others and seals the run.
  void AppendAndSeal(const ClassDraws& last);
  // Whether the run going is sealed and counts exactly `classes` from `seed` with `counter`.
  bool Counts(std::uint32_t seed, std::span<const ClassDraws> classes, DrawCounter counter) const;
  // Ends a sealed run: counts what is left on this thread too, waits for the worker and sets
  // at_or_above[i] for each class, as CountClasses does. Returns the seed after all the draws.
  std::uint32_t Join(std::span<std::uint32_t> at_or_above);
  // Ends the run going, if any, without its counts.
  void Cancel();

 private:
  struct Run;

  std::unique_ptr<Run> run_;  // where the worker finds the run: it must not move
  bool going_ = false;
};

}  // namespace lumaq
