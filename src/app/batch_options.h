// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of lumaq-batch:
//   lumaq-batch [OPTION]... FILE.lmq
// The options themselves, with their help, are listed in batch_option_table.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "study/environment_settings.h"
#include "study/sweep_plan.h"
#include "study/table_setting.h"

namespace lumaq {

struct BatchOptions {
  std::string years = "1";   // the text put into Runsbox, unchecked as a user would type it
  std::string trials = "1";  // the text put into NofTrialsBox
  std::uint32_t presses = 1;
  std::optional<std::uint32_t> seed;  // press k seeds S + k
  bool seed_drawn = false;            // the seed was drawn for the command, not given
  std::optional<std::string> save;
  bool json = false;
  std::optional<std::string> trajectories;       // the CSV of every year of every trial
  std::optional<std::string> trials_csv;         // the CSV of how every trial ended
  std::optional<std::string> summary;            // the summary JSON; "-" for standard output
  std::optional<std::int64_t> threshold;         // quasi-extinction below this many females
  std::vector<std::int64_t> thresholds;          // of the risk curve, ascending; threshold among
  std::optional<double> decline;                 // the percent of the start of --decline
  bool quiet = false;                            // no progress line
  std::optional<std::string> plot_trajectories;  // the trajectory chart, .svg or .png
  std::optional<std::string> plot_risk;          // the risk chart, .svg or .png
  std::optional<std::string> report;             // the HTML report
  std::optional<std::string> plot_sweep;         // the sweep chart, .svg or .png
  bool log = false;                              // the trajectory chart on a log scale
  bool linear = false;                           // the trajectory chart on a linear scale
  std::optional<std::pair<int, int>> plot_size;  // the chart files' width and height in pixels
  std::optional<int> dpi;                        // the dots an inch of PNG chart files
  std::vector<TableSetting> sets;                // typed into the table after the load, in order
  bool analyze = false;                          // the Leslie analysis of the table
  bool red_list = false;                         // the Red List category under criterion E
  std::optional<double> generation_length;       // in years, instead of the table's
  Environment environment;                       // good and bad years, catastrophes, a ceiling
  std::optional<std::string> years_csv;          // the CSV of the years' draws
  SweepPlan sweep;                               // the swept parameters; none for a single run
  std::optional<std::string> sweep_csv;          // the sweep's CSV
  std::optional<unsigned> jobs;                  // scenarios run at once; the cores when not given
  bool emit_jobs = false;                        // print one command line per scenario instead
  std::optional<std::size_t> scenario;           // run only this scenario of the sweep (from 1)
  // Merge the summaries given as FILEs into this sweep CSV instead of running.
  std::optional<std::string> merge_summaries;
  std::vector<std::string> summaries;  // the FILEs of --merge-summaries
  // With emit_jobs: write a Slurm job array script to this file instead.
  std::optional<std::string> slurm_array;
  // The search of --tolerable: the cells searched, the risk allowed (in percent) within so
  // many years, the range searched and the tolerance, in the cells' units.
  std::optional<TableCells> tolerable;
  std::optional<double> max_risk;
  std::optional<std::int32_t> within;
  std::optional<std::pair<double, double>> between;
  std::optional<double> tolerance;
  bool help = false;
  bool version = false;
  std::string file;  // "-" for standard input
};

// Bad arguments; what() says which, naming the option.
struct EUsage : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// GNU-style options (getopt_long): a value follows as the next argument or after "="
// (--years=5); options and the FILE may come in any order; "--" ends the options. Long names
// must be spelled out in full. Exactly one FILE unless --help or --version. Throws EUsage.
BatchOptions ParseBatchOptions(const std::vector<std::string>& args);

// The usage lines, for errors.
std::string BatchUsage();
// The full explanation of every option, for --help.
std::string BatchHelp();

}  // namespace lumaq
