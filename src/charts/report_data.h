// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the HTML report shows, as plain numbers and texts, filled from a run's summary by the
// caller; the report formats them and computes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/window_surface.h"   // TableTexts
#include "study/leslie_analysis.h"  // ClassAnalysis
#include "study/run_summary.h"      // Probability, ExpectedMinimum
#include "study/sweep_row.h"

namespace lumaq {

struct ReportPress {
  std::uint32_t seed = 0;
  std::int64_t trials = 0;
  std::int64_t years = 0;
  std::int64_t extinctions = 0;
  std::int64_t passed_cap = 0;
  std::optional<Probability> extinction;  // Wilson, over the trials; absent without trials
  // Years to extinction among the extinct trials; absent with no extinction.
  struct YearsToExtinction {
    double mean = 0, min = 0, median = 0, max = 0;
  };
  std::optional<YearsToExtinction> years_to_extinction;
  struct FinalTotal {
    double mean = 0, p5 = 0, p25 = 0, median = 0, p75 = 0, p95 = 0;
  };
  std::optional<FinalTotal> final_total;  // absent without trials
  // The window's mean and variance of the yearly growth; absent where it shows "##".
  std::optional<double> growth_mean, growth_variance;
  std::optional<Probability> quasi_extinction;  // with a threshold
  // The peers' figures (run_summary.h says what each is); absent where not defined.
  std::optional<double> stochastic_r, stochastic_r_se;
  std::optional<double> extinction_se;
  std::optional<std::int32_t> median_time_to_extinction;
  std::optional<ExpectedMinimum> expected_minimum;  // shown where its interval is known
  std::optional<double> end_mean_all, end_mean_surviving;
  std::optional<Probability> terminal_quasi_extinction;  // below the threshold at the end
  std::optional<Probability> decline;
};

struct ReportAnalysis {
  double lambda = 0, R0 = 0;
  std::optional<double> r, generation_time;        // none when lambda is 0
  std::optional<double> stopping_added_mortality;  // a fraction; none when lambda <= 1
  std::optional<ClassAnalysis> classes;            // none when lambda is 0
};

// The good and bad years the presses lived through, as given.
struct ReportEnvironment {
  struct Vary {
    std::string cells;  // "births:3-13"
    double sd = 0;      // percentage points
  };
  std::vector<Vary> vary;
  std::optional<double> correlation;  // when given
  struct Catastrophe {
    double probability = 0;  // a fraction
    double survival = 1, births = 1;
  };
  std::vector<Catastrophe> catastrophes;
  std::optional<std::int64_t> ceiling;
  std::string seed_rule;  // how the years' generator is seeded
};

// The stochastic growth rate of those years (stochastic_growth.h).
struct ReportStochasticGrowth {
  std::optional<double> log_lambda_s, standard_error, small_noise;
  double mean_matrix_lambda = 0;
  std::int32_t years = 0, batches = 0;
  std::uint32_t seed = 0;
};

// Criterion E of the IUCN Red List on the last press.
struct ReportRedList {
  double generation_length = 0;
  bool generation_length_given = false;  // by the user, not the table's generation time
  struct Horizon {
    std::string category;  // the category it decides, by name
    double threshold = 0;  // a fraction
    std::int64_t years = 0;
    Probability extinction;
  };
  std::vector<Horizon> horizons;
  std::string category, category_at_low, category_at_high;  // by name
};

// A --tolerable search: the question, the answer and every evaluation in search order.
struct ReportTolerable {
  std::string parameter;  // its term, e.g. "added:0-14"
  std::string risk;       // what the risk is of: "extinction within 50 years"
  double max_risk = 0;    // a fraction
  double low = 0, high = 0, tolerance = 0;
  std::string outcome;                       // "found", "below_throughout" or "above_throughout"
  std::optional<std::string> value, beyond;  // the texts typed, when found
  std::optional<double> uncertain_low, uncertain_high;  // values whose interval holds P
  bool monotone = true;
  struct Evaluation {
    std::string text;  // as typed into the cells
    double value = 0;
    std::int64_t events = 0, trials = 0;
    Probability risk;
  };
  std::vector<Evaluation> evaluations;
  std::int64_t trials = 0, years = 0;
};

// A chart already drawn as inline SVG (RenderInlineSvg), with what it shows.
struct ReportFigure {
  std::string id;       // an HTML id, e.g. "trajectories"
  std::string caption;  // plain text
  std::string svg;      // an <svg> element
};

struct ReportData {
  std::string file;  // the table file's absolute path
  TableTexts table;
  std::optional<std::int64_t> threshold;
  std::optional<double> decline_percent;  // with --decline
  std::optional<ReportAnalysis> analysis;
  std::optional<ReportEnvironment> environment;  // none without good and bad years
  std::optional<ReportStochasticGrowth> stochastic_growth;
  std::optional<ReportRedList> red_list;
  std::optional<ReportTolerable> tolerable;
  std::vector<ReportPress> presses;
  std::vector<ReportFigure> figures;
  std::vector<std::string> sweep_parameters;  // their terms; empty without a sweep
  // The same in words, "Added mortality (%), classes 0-14", for the headings; a parameter
  // without one is headed by its term.
  std::vector<std::string> sweep_titles;
  std::vector<SweepRow> sweep;
  // The seeds of a sweep's presses, which all its scenarios share (a single run's are in
  // `presses`).
  std::vector<std::uint32_t> sweep_seeds;
  std::int64_t sweep_trials = 0, sweep_years = 0;
  // Every argument, the program first; empty for a run of the window.
  std::vector<std::string> command_line;
  // For a run of the window: the lumaq-batch command that repeats it, or why none does.
  std::vector<std::string> repeat_command;
  std::string repeat_note;
  bool seed_drawn = false;   // the command had no --seed: its seed was drawn
  std::string table_sha256;  // the digest of the table as used; empty for a run of the window
  std::string program = "lumaq-batch";  // the program that ran it
  std::string version;
  std::string made;  // when the report was made, e.g. "2026-12-17 17:58 UTC"; empty if unknown
  // Why the trajectory chart's bands hold fewer trials than the run, when they do.
  std::string bands_note;
};

}  // namespace lumaq
