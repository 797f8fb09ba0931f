// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Bar charts of counts: the histograms of how the trials ended (years to extinction, final
// totals) and the analysis's sensitivities and elasticities by age class.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "charts/chart_data.h"

class QChart;

namespace lumaq {

// Trials counted in bins of a whole-number value: bins[i] holds the values first[i] .. last[i].
// A bin may stand alone for one value (0: died out) or for values past a cap.
struct HistogramBin {
  std::string label;  // "0", "1–50", "> 1,000,000"
  std::int64_t trials = 0;
};

struct HistogramSeries {
  std::string what;    // the title, "Years to extinction"
  std::string x_axis;  // the axis's title
  std::vector<HistogramBin> bins;
};

// The bins of `counts` (value -> trials) from `low` to `high` (values outside not counted) in
// at most `most` bins of a round width (1, 2, 2.5 or 5 times a power of ten, whole), the first
// starting at `low`.
std::vector<HistogramBin> RoundBins(const std::map<std::int64_t, std::int64_t>& counts,
                                    std::int64_t low, std::int64_t high, int most);

// The histogram of the years in which trials died out (year -> trials), over years 1 .. years.
HistogramSeries YearsToExtinctionHistogram(const std::map<std::int32_t, std::int64_t>& extinct,
                                           std::int64_t years);

// The histogram of the trials' final totals (total -> trials): 0 on a bar of its own, the totals
// from 1 to the largest at or below `cap` in round bins, and the trials past the cap on one bar.
HistogramSeries FinalTotalHistogram(const std::map<std::int64_t, std::int64_t>& totals,
                                    std::int64_t cap = 1000000);

// Empties `chart` and draws the histogram: one bar a bin, labelled on the axis, the trials on a
// whole-number axis.
void FillHistogramChart(QChart& chart, const HistogramSeries& histogram, const RunCaption& caption);

// A value of each age class, for the bars of one set.
struct ClassBars {
  std::string name;            // its legend entry
  std::vector<double> values;  // one a class, class 0 first
};

// Empties `chart` and draws the sets side by side for each age class, titled `title`, the
// values' axis titled `y_title` and holding 0.
void FillClassBarChart(QChart& chart, const std::string& title, const std::string& y_title,
                       const std::vector<ClassBars>& sets);

}  // namespace lumaq
