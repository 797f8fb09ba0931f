// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/trial_csv.h"

#include "model/reset.h"  // TotalFemales

namespace lumaq {

std::string TrialCsvHeader() {
  return "press,trial,end,end_year,min_total,min_year,final_total,first_below_year\n";
}

// AllYearsDone leaves the switch, so it and any other value give "all_years".
const char* TrialEndWord(TrialEnd end) {
  switch (end) {
    case TrialEnd::Extinct:
      return "extinct";
    case TrialEnd::PassedCap:
      return "passed_cap";
    case TrialEnd::AllYearsDone:
      break;
  }
  return "all_years";
}

TrialCsvWriter::TrialCsvWriter(const std::string& path, std::optional<std::int64_t> threshold)
    : threshold_(threshold) {
  file_.Assign(path);
  file_.OpenForWriting();
  file_.Check();
  file_.WriteText(TrialCsvHeader());
}

void TrialCsvWriter::Finish() {
  file_.Close();
  file_.Check();
}

void TrialCsvWriter::PressStarted(const PressStart&) { ++press_; }

// The statistics restart from year 0's total. first_below_year 0 means none, since rows name years
// from 1.
void TrialCsvWriter::TrialStarted(std::int32_t, const ModelState& m) {
  last_total_ = min_total_ = TotalFemales(m);
  min_year_ = 0;
  first_below_year_ = 0;
}

void TrialCsvWriter::YearEnded(std::int32_t, std::int32_t year, const ModelState& m) {
  last_total_ = m.NewTotal;
  // Only a strictly smaller total moves the minimum, so min_year stays the first year it was
  // reached.
  if (last_total_ < min_total_) {
    min_total_ = last_total_;
    min_year_ = year;
  }
  // Once set, first_below_year is never overwritten.
  if (threshold_ && first_below_year_ == 0 && last_total_ < *threshold_) first_below_year_ = year;
}

void TrialCsvWriter::TrialEnded(std::int32_t trial, std::int32_t years, TrialEnd why) {
  // The row is written only when the trial ends, so a dropped trial leaves no row. A zero
  // first_below_year gives an empty last field.
  file_.WriteText(std::to_string(press_) + "," + std::to_string(trial) + "," + TrialEndWord(why) +
                  "," + std::to_string(years) + "," + std::to_string(min_total_) + "," +
                  std::to_string(min_year_) + "," + std::to_string(last_total_) + "," +
                  (first_below_year_ ? std::to_string(first_below_year_) : std::string()) + "\n");
}

}  // namespace lumaq
