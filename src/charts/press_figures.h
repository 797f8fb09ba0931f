// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How a press's figures are written where people read them, in the report and in the charts
// window, so that both say the same of a run: the names of the figures they share and the
// digits each figure is given.
#pragma once

#include <optional>
#include <string>

namespace lumaq::press_figures {

inline constexpr char kTrials[] = "Trials";
inline constexpr char kExtinctions[] = "Extinctions";
inline constexpr char kPassedCap[] = "Trials that passed 1,000,000";
inline constexpr char kExtinctionProbability[] = "Probability of extinction (95 % interval)";
inline constexpr char kStoppingAddedMortality[] = "Added mortality that stops growth";

// A probability: "0.0420".
std::string ProbabilityText(double probability);

// A probability and its 95 % interval: "0.0420 (0.0310 to 0.0566)".
std::string IntervalText(double estimate, double low, double high);

// A mean of years (two decimals), and a median or bound of years (one).
std::string MeanYearsText(double years);
std::string YearsText(double years);

// A total of females, or a mean or percentile of totals: "41.5".
std::string TotalText(double total);

// λ, the dominant eigenvalue of the table: "0.9771".
std::string LambdaText(double lambda);

// The added mortality that stops growth, a fraction a year: "2.51 % per year", or none.
std::string StoppingAddedMortalityText(const std::optional<double>& fraction);

}  // namespace lumaq::press_figures
