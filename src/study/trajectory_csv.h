// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The trajectory file: an observer that writes every year of every trial as a CSV row while the
// run goes on, through a temporary file that replaces the target only when the run is done.
//
//   press,trial,year,total,n0,n1,...,n15
//   1,1,0,235,40,30,...
//
// press and trial count from 1, year from 0 (the population the trial started from) to the
// year the trial stopped; total is the exact 64-bit sum of n0..n15. Plain integers, lines ended
// by LF, the same in every locale.
//
// A stop that drops the trial under way (a press of several trials) drops its rows too, so the
// file holds the trials the results count. They are held until the trial ends, up to
// kHeldRowsLimit bytes: the rows of a longer trial are written as they come and cut off again
// when it is dropped (but for a FIFO or a device, which keeps the rows it was given).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "model/model_state.h"
#include "model/run_observer.h"
#include "params/text_file.h"

namespace lumaq {

// The header line, ended by LF.
std::string TrajectoryCsvHeader();

// Appends the row of year `year` of trial `trial` of press `press`, the classes `pop`, ended by
// LF.
void AppendTrajectoryCsvRow(std::string& out, std::int64_t press, std::int32_t trial,
                            std::int32_t year, std::span<const std::int32_t, kAgeClasses> pop);

class TrajectoryCsvWriter : public RunObserver {
 public:
  // Opens `path` for writing and writes the header. Throws EInOutError (the file error box's
  // message) when the file cannot be written; the former file is then left as it was.
  explicit TrajectoryCsvWriter(const std::string& path);

  // Writes out the rest and puts the file in place of the former one. Throws EInOutError when
  // that, or any write before it, failed; the former file is then left as it was. Without a
  // Finish (a run that failed) the former file is also kept.
  void Finish();

  // About 200,000 years of rows.
  static constexpr std::size_t kHeldRowsLimit = std::size_t{16} << 20;

  void PressStarted(const PressStart& press) override;
  void TrialStarted(std::int32_t trial, const ModelState& m) override;
  void YearEnded(std::int32_t trial, std::int32_t year, const ModelState& m) override;
  void TrialEnded(std::int32_t trial, std::int32_t years, TrialEnd why) override;
  void TrialDropped(std::int32_t trial) override;

 private:
  void WriteRow(std::int32_t trial, std::int32_t year, const ModelState& m);
  void WriteHeldRows();

  TextFile file_;
  std::int64_t press_ = 0;
  bool several_trials_ = false;  // a stop may drop the trial under way
  bool hold_ = false;            // the rows of the trial under way are held in held_
  std::size_t trial_start_ = 0;  // the bytes of the file before the trial under way
  std::string held_;
};

}  // namespace lumaq
