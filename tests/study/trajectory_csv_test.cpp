// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The trajectory file: its rows, and a failed or unfinished write that keeps the former file.
#include "study/trajectory_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/memory_surface.h"
#include "model/run_driver.h"
#include "model/test_table.h"
#include "params/file_test_support.h"
#include "params/in_out_error.h"
#include "params/system_calls.h"
#include "study/observer_list.h"

namespace lumaq {
namespace {

using testing::FixedSeeds;
using testing::kDwindling;
using testing::ReadBytes;
using testing::StartWithTable;
using testing::TableTexts;
using testing::TempFolder;
using testing::WriteBytes;

std::vector<std::vector<long long>> ParseRows(const std::string& csv, std::string& header) {
  std::istringstream in(csv);
  std::getline(in, header);
  std::vector<std::vector<long long>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<long long> row;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) row.push_back(std::stoll(field));
    rows.push_back(row);
  }
  return rows;
}

// Two presses; every trial's rows run from year 0 to the year it stopped, in order.
TEST(TrajectoryCsvTest, OneRowPerYearOfEveryTrialOfEveryPress) {
  TempFolder folder;
  const std::string path = folder.File("runs.csv");
  ModelState m;
  MemorySurface ui;
  StartWithTable(m, ui, kDwindling);
  TrajectoryCsvWriter writer(path);
  ui.SetText(Control::NofTrialsBox, "25");
  ui.SetText(Control::Runsbox, "8");
  StartBtnClick(m, ui, FixedSeeds({3}), &writer);
  ui.SetText(Control::NofTrialsBox, "1");
  ui.SetText(Control::Runsbox, "2");
  StartBtnClick(m, ui, FixedSeeds({4}), &writer);
  writer.Finish();

  const std::string csv = ReadBytes(path);
  EXPECT_EQ(csv.find('\r'), std::string::npos);
  std::string header;
  const auto rows = ParseRows(csv, header);
  EXPECT_EQ(header, "press,trial,year,total,n0,n1,n2,n3,n4,n5,n6,n7,n8,n9,n10,n11,n12,n13,n14,n15");
  ASSERT_FALSE(rows.empty());
  long long press = 0, trial = 0, extinct = 0, trials_of_press_1 = 0;
  const std::vector<long long>* previous = nullptr;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 2));
    const auto& row = rows[i];
    ASSERT_EQ(row.size(), 20u);
    if (row[2] == 0) {
      // A trial starts: the next of the press, or the first of the next press. The trial
      // before ran all its years or ended extinct (this table never passes the cap).
      if (previous != nullptr) {
        EXPECT_TRUE((*previous)[2] == (press == 1 ? 8 : 2) || (*previous)[3] == 0);
      }
      if (row[0] == press) {
        EXPECT_EQ(row[1], trial + 1);
      } else {
        EXPECT_EQ(row[0], press + 1);
        EXPECT_EQ(row[1], 1);
      }
      press = row[0];
      trial = row[1];
      if (press == 1) {
        ++trials_of_press_1;
        EXPECT_EQ(row[3], 5);  // several trials all start from the table
      }
    } else {
      ASSERT_NE(previous, nullptr);
      EXPECT_EQ(row[0], press);
      EXPECT_EQ(row[1], trial);
      EXPECT_EQ(row[2], (*previous)[2] + 1);
      EXPECT_NE((*previous)[3], 0);  // rows stop where the trial stopped
    }
    long long sum = 0;
    for (int c = 4; c < 20; ++c) sum += row[c];
    EXPECT_EQ(row[3], sum);
    if (row[3] == 0) ++extinct;
    previous = &row;
  }
  EXPECT_EQ(trials_of_press_1, 25);
  EXPECT_EQ(press, 2);
  EXPECT_EQ(trial, 1);
  EXPECT_GT(extinct, 0);
}

// Asks to stop after year `year` of trial `trial`.
class StopAt : public RunObserver {
 public:
  StopAt(std::int32_t trial, std::int32_t year) : trial_(trial), year_(year) {}
  void YearEnded(std::int32_t trial, std::int32_t year, const ModelState&) override {
    stop_ = trial == trial_ && year == year_;
  }
  bool StopRequested() override { return stop_; }

 private:
  std::int32_t trial_, year_;
  bool stop_ = false;
};

// The (press, trial) of every row after the header, and the greatest year of each.
std::map<std::pair<long long, long long>, long long> LastYears(const std::string& csv) {
  std::map<std::pair<long long, long long>, long long> last;
  for (std::size_t at = csv.find('\n') + 1; at < csv.size(); at = csv.find('\n', at) + 1) {
    long long fields[3];
    const char* p = csv.data() + at;
    for (long long& field : fields) p = std::from_chars(p, csv.data() + csv.size(), field).ptr + 1;
    auto& year = last[{fields[0], fields[1]}];
    year = std::max(year, fields[2]);
  }
  return last;
}

// A stop drops the trial under way from the results, and so from the file; the one trial of
// a one-trial press is kept up to the year it stopped.
TEST(TrajectoryCsvTest, AStopLeavesOnlyTheTrialsTheResultsCount) {
  const TableTexts kSteady = {.natural = std::vector<std::string>(15, "10"),
                              .added = {},
                              .births = std::vector<std::string>(15, "20"),
                              .females = {"50", "40", "30"}};
  struct Case {
    const char* trials;
    std::int32_t stop_trial, stop_year;
    std::map<std::pair<long long, long long>, long long> rows;
  } cases[] = {
      {"4", 3, 2, {{{1, 1}, 6}, {{1, 2}, 6}}},
      {"1", 1, 2, {{{1, 1}, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("trials ") + c.trials);
    TempFolder folder;
    const std::string path = folder.File("runs.csv");
    ModelState m;
    MemorySurface ui;
    StartWithTable(m, ui, kSteady);
    TrajectoryCsvWriter writer(path);
    StopAt stop(c.stop_trial, c.stop_year);
    ObserverList observers;
    observers.Add(&writer);
    observers.Add(&stop);
    ui.SetText(Control::NofTrialsBox, c.trials);
    ui.SetText(Control::Runsbox, "6");
    StartBtnClick(m, ui, FixedSeeds({3}), &observers);
    writer.Finish();
    EXPECT_EQ(LastYears(ReadBytes(path)), c.rows);
  }
}

// The rows of a trial are held only up to the limit: a longer trial is written as it comes,
// and its rows are cut off again when a stop drops it; the next trial is held again.
TEST(TrajectoryCsvTest, ATrialPastTheHoldingLimitIsWrittenAsItComes) {
  TempFolder folder;
  const std::string path = folder.File("runs.csv");
  ModelState m;
  m.Pop.fill(1);
  TrajectoryCsvWriter writer(path);
  writer.PressStarted({.seed = 1, .trials = 3, .years = 1'000'000});
  writer.TrialStarted(1, m);
  // Rows of "1,1,Y,16" and 16 ones: at least 40 bytes each.
  const std::int32_t years = TrajectoryCsvWriter::kHeldRowsLimit / 40;
  for (std::int32_t year = 1; year <= years; ++year) writer.YearEnded(1, year, m);
  writer.TrialDropped(1);
  writer.PressStopped(0, 1'000'000);
  writer.PressStarted({.seed = 2, .trials = 3, .years = 5});
  writer.TrialStarted(1, m);
  writer.YearEnded(1, 1, m);
  writer.TrialEnded(1, 1, TrialEnd::AllYearsDone);
  writer.TrialStarted(2, m);
  writer.YearEnded(2, 1, m);
  writer.TrialDropped(2);
  writer.PressStopped(1, 5);
  writer.Finish();
  const std::string bytes = ReadBytes(path);
  const std::map<std::pair<long long, long long>, long long> expected = {{{2, 1}, 1}};
  EXPECT_EQ(LastYears(bytes), expected);
  EXPECT_EQ(bytes, TrajectoryCsvHeader() + "2,1,0,16,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n" +
                       "2,1,1,16,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n");
}

// Totals past 32 bits are written exactly.
TEST(TrajectoryCsvTest, TotalsAreSixtyFourBit) {
  TempFolder folder;
  const std::string path = folder.File("big.csv");
  ModelState m;
  m.Pop.fill(0);
  m.Pop[0] = 2'000'000'000;
  m.Pop[1] = 2'000'000'000;
  m.Pop[15] = -7;
  {
    TrajectoryCsvWriter writer(path);
    writer.PressStarted({.seed = 1, .trials = 1, .years = 1});
    writer.TrialStarted(1, m);
    writer.Finish();
  }
  EXPECT_EQ(ReadBytes(path).substr(ReadBytes(path).find('\n') + 1),
            "1,1,0,3999999993,2000000000,2000000000,0,0,0,0,0,0,0,0,0,0,0,0,0,-7\n");
}

TEST(TrajectoryCsvTest, AnUnwritablePathFailsWithTheFileErrorBeforeTheRun) {
  TempFolder folder;
  try {
    TrajectoryCsvWriter writer(folder.File("no/such/folder/runs.csv"));
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(std::string(e.what()), "Invalid filename");
  }
  EXPECT_TRUE(folder.Names().empty());
}

// A run that fails (no Finish) or a write that fails leaves the former file as it was, and
// no temporary file behind.
TEST(TrajectoryCsvTest, AFailureKeepsTheFormerFile) {
  TempFolder folder;
  const std::string path = folder.File("runs.csv");
  WriteBytes(path, "former\n");
  ModelState m;
  m.Pop.fill(1);
  {
    TrajectoryCsvWriter writer(path);
    writer.PressStarted({.seed = 1, .trials = 1, .years = 1});
    writer.TrialStarted(1, m);
  }  // the run failed before Finish
  EXPECT_EQ(ReadBytes(path), "former\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"runs.csv"});

  testing::FaultyCalls calls;
  ScopedSystemCalls scoped(calls);
  calls.FailWritesAfter(100, ENOSPC);  // room for the header only
  TrajectoryCsvWriter writer(path);
  writer.PressStarted({.seed = 1, .trials = 1, .years = 1});
  for (int year = 0; year < 3; ++year) writer.YearEnded(1, year, m);
  try {
    writer.Finish();
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.code(), ENOSPC);
  }
  EXPECT_EQ(ReadBytes(path), "former\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"runs.csv"});
}

}  // namespace
}  // namespace lumaq
