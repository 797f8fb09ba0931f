// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The years' draws as CSV (--years-csv), so that users can check the good and bad years:
//
//   press,trial,year,natural_3,births_5,catastrophe_1
//   1,1,1,5.2,31.4,0
//
// one row per year drawn, in the order drawn: the year's percentage of every varied cell (to
// the 0.1 the model uses) and 1 or 0 for each catastrophe type that struck or not. A trial
// dropped by a stop keeps its rows. Lines ended by LF, "." whatever the locale.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "params/text_file.h"
#include "study/environment_years.h"

namespace lumaq {

// The header line, ended by LF.
std::string YearsCsvHeader(const std::vector<VariedCell>& cells, std::size_t catastrophes);
// The row of one year, ended by LF.
std::string YearsCsvRow(const EnvironmentYear& year);

class YearsCsvWriter {
 public:
  // Opens `path` for writing; throws EInOutError when it cannot be written.
  explicit YearsCsvWriter(const std::string& path);
  // Writes the year's row, after the header the first time.
  void Write(const EnvironmentYear& year, const std::vector<VariedCell>& cells);
  // Puts the file in place of the former one; throws EInOutError when a write failed.
  void Finish(const std::vector<VariedCell>& cells, std::size_t catastrophes);

 private:
  TextFile file_;
  bool header_written_ = false;
};

}  // namespace lumaq
