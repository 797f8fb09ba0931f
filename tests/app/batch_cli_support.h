// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The running of the built lumaq-batch in a temporary folder, shared by its command-line tests.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>  // WEXITSTATUS
#include <unistd.h>    // getpid

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "shell_run.h"

namespace lumaq::testing {

namespace fs = std::filesystem;
using Row = std::vector<std::string>;

// The table of tests/model/reference/simulation_reference.py (TABLE); column 16 of the rate
// rows holds "0".
inline const std::array<Row, 4> kTable = {{
    {"20", "10", "5", "5", "5", "6", "8", "10", "12.5", "15", "20", "25", "30", "40", "50", "0"},
    {"5", "2.5", "2", "3", "3", "3", "3", "3", "3", "3", "4", "4", "4", "4", "4", "0"},
    {"0", "0", "10", "30", "40", "40", "40", "40", "40", "40", "40", "25", "25", "25", "10", "0"},
    {"40", "30", "25", "22", "20", "18", "16", "14", "12", "10", "8", "6", "4", "3", "2", "5"},
}};

// The population after five one-year presses seeded 1000 to 1004, from the reference script
// (stepping, press 5).
inline const Row kFifthPressRow = {"64", "32", "29", "16", "35", "15", "23", "18",
                                   "13", "10", "9",  "8",  "5",  "3",  "2",  "0"};

inline std::string JsonRow(const Row& cells) {
  std::string out = "[";
  for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? ", \"" : "\"") + cells[i] + "\"";
  return out + "]";
}

class LumaqBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("lumaq_batch_" + std::to_string(getpid()) + "_" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    dir_ = fs::canonical(dir_);  // the path the program sees as its working folder
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes 64 lines, rows 1 to 4 of the table, each ended by CR LF.
  void WriteTable(const std::string& name, const std::array<Row, 4>& rows) {
    std::ofstream out(dir_ / name, std::ios::binary);
    for (const Row& row : rows)
      for (const std::string& cell : row) out << cell << "\r\n";
  }

  // Runs lumaq-batch in the test's folder with the arguments (each quoted) under `env`;
  // `shell` is put before the command as it stands ("cat t.lmq |").
  Result Run(const std::vector<std::string>& args, const std::string& env = "LC_ALL=C",
             const std::string& shell = "") {
    std::string command = "cd " + Quote(dir_.string()) + " && " + shell + " env " + env + " " +
                          Quote(LUMAQ_BATCH_PATH);
    for (const std::string& arg : args) command += " " + Quote(arg);
    command += " 2>" + Quote((dir_ / "stderr.txt").string());
    Result result;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
      ADD_FAILURE() << "popen failed";
      return {-1, "", ""};
    }
    std::array<char, 4096> buffer;
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
      result.out.append(buffer.data(), got);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = ReadFile(dir_ / "stderr.txt");
    return result;
  }

  std::string Title(const std::string& name) const {
    return "Selkarn population growth (" + (dir_ / name).string() + ")";
  }

  fs::path dir_;
};

// The rows of a CSV text, split at each "," (no quoting); a line ending in "," keeps its empty
// last field.
inline std::vector<std::vector<std::string>> CsvRows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> row;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) row.push_back(field);
    if (!line.empty() && line.back() == ',') row.push_back("");
    rows.push_back(row);
  }
  return rows;
}

}  // namespace lumaq::testing
