// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The trials file: an observer that writes one CSV row per trial as each trial ends, through a
// temporary file that replaces the target only when the run is done, so survivors and trials
// that ended early are never confused.
//
//   press,trial,end,end_year,min_total,min_year,final_total,first_below_year
//   1,1,extinct,37,0,37,0,12
//   1,2,all_years,100,14,63,27,
//
// end: "extinct" (a year ended with no females), "passed_cap" (a year ended with more than
// 1,000,000) or "all_years"; end_year the last year simulated (counted within the trial, from
// 1); min_total the smallest total of years 0 .. end_year and min_year the first year it was
// reached (0: the population the trial started from); final_total the total of end_year;
// first_below_year the first year 1 .. end_year whose total was below the threshold, empty when
// there was none or no threshold. Plain integers, lines ended by LF, the same in every locale.
// A trial that a stop dropped has no row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/model_state.h"
#include "model/run_observer.h"
#include "params/text_file.h"

namespace lumaq {

// The header line, ended by LF.
std::string TrialCsvHeader();

// The word of column "end".
const char* TrialEndWord(TrialEnd end);

class TrialCsvWriter : public RunObserver {
 public:
  // Opens `path` for writing and writes the header. Throws EInOutError (the file error box's
  // message) when the file cannot be written; the former file is then left as it was.
  TrialCsvWriter(const std::string& path, std::optional<std::int64_t> threshold);

  // Puts the file in place of the former one. Throws EInOutError when that, or any write
  // before it, failed; the former file is then left as it was, also without a Finish.
  void Finish();

  void PressStarted(const PressStart& press) override;
  void TrialStarted(std::int32_t trial, const ModelState& m) override;
  void YearEnded(std::int32_t trial, std::int32_t year, const ModelState& m) override;
  void TrialEnded(std::int32_t trial, std::int32_t years, TrialEnd why) override;

 private:
  TextFile file_;
  std::optional<std::int64_t> threshold_;
  std::int64_t press_ = 0;
  // The trial under way.
  std::int64_t min_total_ = 0;
  std::int32_t min_year_ = 0;
  std::int64_t last_total_ = 0;
  std::int32_t first_below_year_ = 0;  // 0: not yet
};

}  // namespace lumaq
