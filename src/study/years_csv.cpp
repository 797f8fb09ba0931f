// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/years_csv.h"

namespace lumaq {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;

}  // namespace

// One column per varied cell, named by its rate row and age class, then catastrophe_1 to
// catastrophe_N.
std::string YearsCsvHeader(const std::vector<VariedCell>& cells, std::size_t catastrophes) {
  std::string header = "press,trial,year";
  for (const VariedCell& cell : cells)
    header += "," + std::string(RateRowName(cell.row)) + "_" + std::to_string(cell.age_class);
  for (std::size_t c = 1; c <= catastrophes; ++c) header += ",catastrophe_" + std::to_string(c);
  return header + "\n";
}

// per_mille holds tenths of a percent: 314 gives "31.4" and 52 gives "5.2".
std::string YearsCsvRow(const EnvironmentYear& year) {
  std::string row = std::to_string(year.press) + "," + std::to_string(year.trial) + "," +
                    std::to_string(year.year);
  for (const std::int32_t per_mille : year.per_mille)
    row += "," + std::to_string(per_mille / 10) + "." + std::to_string(per_mille % 10);
  for (const bool struck : year.struck) row += struck ? ",1" : ",0";
  return row + "\n";
}

YearsCsvWriter::YearsCsvWriter(const std::string& path) : file_(kBufferSize) {
  file_.Assign(path);
  file_.OpenForWriting();
  file_.Check();
}

void YearsCsvWriter::Write(const EnvironmentYear& year, const std::vector<VariedCell>& cells) {
  // The first year written decides the header, taking its catastrophe count from that year's
  // struck list.
  if (!header_written_) {
    file_.WriteText(YearsCsvHeader(cells, year.struck.size()));
    header_written_ = true;
  }
  file_.WriteText(YearsCsvRow(year));
}

void YearsCsvWriter::Finish(const std::vector<VariedCell>& cells, std::size_t catastrophes) {
  // When no year was written, the header is still written from the arguments, so the file never
  // lacks it.
  if (!header_written_) file_.WriteText(YearsCsvHeader(cells, catastrophes));
  header_written_ = true;
  file_.Close();
  file_.Check();
}

}  // namespace lumaq
