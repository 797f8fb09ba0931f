// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/press_figures.h"

#include "charts/html_text.h"

namespace lumaq::press_figures {

// All these figures go through FixedText, so they use '.' in any locale and never show a negative
// zero.
std::string ProbabilityText(double probability) { return FixedText(probability, 4); }

std::string IntervalText(double estimate, double low, double high) {
  return ProbabilityText(estimate) + " (" + ProbabilityText(low) + " to " + ProbabilityText(high) +
         ")";
}

std::string MeanYearsText(double years) { return FixedText(years, 2); }

std::string YearsText(double years) { return FixedText(years, 1); }

std::string TotalText(double total) { return FixedText(total, 1); }

std::string LambdaText(double lambda) { return FixedText(lambda, 4); }

std::string StoppingAddedMortalityText(const std::optional<double>& fraction) {
  // The fraction is shown as a percentage with two decimals, e.g. 0.0251 gives 2.51 % per year;
  // with no value the text says the table does not grow.
  return fraction ? FixedText(100 * *fraction, 2) + " % per year" : "none: the table does not grow";
}

}  // namespace lumaq::press_figures
