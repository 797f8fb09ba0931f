// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/trajectory_csv.h"

#include <charconv>  // std::to_chars
#include <string_view>

namespace lumaq {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;  // rows of about 80 bytes: few write calls

// Appends the integer and a separator; returns the next free place.
template <typename Integer>
char* Put(char* at, Integer value, char separator) {
  at = std::to_chars(at, at + 24, value).ptr;
  *at++ = separator;
  return at;
}

// 20 numbers of at most 20 characters and their separators.
using RowBuffer = std::array<char, 20 * 22>;

// Formats the row into `row`; returns its length.
std::size_t FormatRow(RowBuffer& row, std::int64_t press, std::int32_t trial, std::int32_t year,
                      std::span<const std::int32_t, kAgeClasses> pop) {
  std::int64_t total = 0;
  for (int a = 0; a < kAgeClasses; ++a) total += pop[a];
  char* at = row.data();
  at = Put(at, press, ',');
  at = Put(at, trial, ',');
  at = Put(at, year, ',');
  at = Put(at, total, ',');
  for (int a = 0; a < kAgeClasses; ++a) at = Put(at, pop[a], a + 1 < kAgeClasses ? ',' : '\n');
  return static_cast<std::size_t>(at - row.data());
}

}  // namespace

std::string TrajectoryCsvHeader() {
  std::string header = "press,trial,year,total";
  for (int a = 0; a < kAgeClasses; ++a) header += ",n" + std::to_string(a);
  return header + "\n";
}

void AppendTrajectoryCsvRow(std::string& out, std::int64_t press, std::int32_t trial,
                            std::int32_t year, std::span<const std::int32_t, kAgeClasses> pop) {
  RowBuffer row;
  out.append(row.data(), FormatRow(row, press, trial, year, pop));
}

TrajectoryCsvWriter::TrajectoryCsvWriter(const std::string& path) : file_(kBufferSize) {
  file_.Assign(path);
  file_.SetInPlaceLimit(kMaxOutputBytesInPlace);
  file_.OpenForWriting();
  file_.Check();
  file_.WriteText(TrajectoryCsvHeader());
}

void TrajectoryCsvWriter::Finish() {
  file_.Close();
  file_.Check();
}

void TrajectoryCsvWriter::PressStarted(const PressStart& press) {
  ++press_;
  several_trials_ = press.trials > 1;
}

void TrajectoryCsvWriter::TrialStarted(std::int32_t trial, const ModelState& m) {
  hold_ = several_trials_;
  trial_start_ = file_.BytesWritten();
  WriteRow(trial, 0, m);
}

void TrajectoryCsvWriter::YearEnded(std::int32_t trial, std::int32_t year, const ModelState& m) {
  WriteRow(trial, year, m);
}

void TrajectoryCsvWriter::TrialEnded(std::int32_t, std::int32_t, TrialEnd) { WriteHeldRows(); }

void TrajectoryCsvWriter::TrialDropped(std::int32_t) {
  // Rows still held go; those of a trial past the limit were written and are cut off.
  held_.clear();
  hold_ = false;
  file_.TakeBack(trial_start_);
}

void TrajectoryCsvWriter::WriteHeldRows() {
  file_.WriteText(held_);
  held_.clear();
}

void TrajectoryCsvWriter::WriteRow(std::int32_t trial, std::int32_t year, const ModelState& m) {
  RowBuffer row;
  const std::size_t length =
      FormatRow(row, press_, trial, year,
                std::span<const std::int32_t, kAgeClasses>(m.Pop.data(), kAgeClasses));
  const std::string_view text(row.data(), length);
  if (!hold_) {
    file_.WriteText(text);
    return;
  }
  held_.append(text);
  if (held_.size() >= kHeldRowsLimit) {
    // Too long a trial to hold: the rest of it is written as it comes.
    WriteHeldRows();
    hold_ = false;
  }
}

}  // namespace lumaq
