// The trajectory file: an observer that writes every year of every trial as a CSV row while the
// run goes on, through a temporary file that replaces the target only when the run is done.
//
//   press,trial,year,total,n0,n1,...,n15
//   1,1,0,235,40,30,...
//
// press and trial count from 1, year from 0 (the population the trial started from) to the
// year the trial stopped; total is the exact 64-bit sum of n0..n15. Plain integers, lines ended
// by LF, the same in every locale.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/run_observer.h"
#include "params/text_file.h"

namespace lumaq {

class TrajectoryCsvWriter : public RunObserver {
 public:
  // Opens `path` for writing and writes the header. Throws EInOutError (the file error box's
  // message) when the file cannot be written; the former file is then left as it was.
  explicit TrajectoryCsvWriter(const std::string& path);

  // Writes out the rest and puts the file in place of the former one. Throws EInOutError when
  // that, or any write before it, failed; the former file is then left as it was. Without a
  // Finish (a run that failed) the former file is also kept.
  void Finish();

  void PressStarted(std::uint32_t seed, std::int32_t trials, std::int32_t years) override;
  void TrialStarted(std::int32_t trial, const ModelState& m) override;
  void YearEnded(std::int32_t trial, std::int32_t year, const ModelState& m) override;

 private:
  void WriteRow(std::int32_t trial, std::int32_t year, const ModelState& m);

  TextFile file_;
  std::int64_t press_ = 0;
};

}  // namespace lumaq
