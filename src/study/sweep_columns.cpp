// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/sweep_columns.h"

#include <optional>

namespace lumaq {

namespace {

template <typename T>
SweepValue ValueOf(const std::optional<T>& value) {
  return value ? SweepValue(*value) : SweepValue();
}

// A number as it is, four decimals in the report; counts and probabilities, which have formats
// of their own, and the columns only the CSV shows take it too.
constexpr SweepNumberFormat kPlain{.scale = 1, .decimals = 4, .text_unit = "", .html_unit = ""};

}  // namespace

bool SweepColumn::ShownIn(SweepOutput output, bool threshold) const {
  if (threshold_only && !threshold) return false;
  switch (output) {
    case SweepOutput::kCsv:
      return !csv_names.empty();
    case SweepOutput::kText:
      return !text_titles.empty();
    case SweepOutput::kHtml:
      return !html_title.empty();
  }
  return false;
}

const std::vector<SweepColumn>& SweepColumns() {
  // Every field is written out: the table is the one place that says what each output shows.
  static const std::vector<SweepColumn> kColumns = {
      {.key = "lambda",
       .csv_names = {"lambda"},
       .text_titles = {"lambda"},
       .html_title = "λ",
       .threshold_only = false,
       .value = [](const SweepRow& r) { return SweepValue(r.lambda); },
       .format = kPlain},
      {.key = "stopping_added_mortality",
       .csv_names = {"stopping_added_mortality"},
       .text_titles = {"stops growth"},
       .html_title = "Added mortality that stops growth",
       .threshold_only = false,
       .value = [](const SweepRow& r) { return ValueOf(r.stopping_added_mortality); },
       .format = {.scale = 100, .decimals = 2, .text_unit = " %", .html_unit = " %"}},
      {.key = "extinctions",
       .csv_names = {"extinctions"},
       .text_titles = {"extinctions"},
       .html_title = "Extinctions",
       .threshold_only = false,
       .value = [](const SweepRow& r) { return ValueOf(r.extinctions); },
       .format = kPlain},
      {.key = "extinction_probability",
       .csv_names = {"extinction_probability", "ci95_low", "ci95_high"},
       .text_titles = {"P(extinct)", "95% CI"},
       .html_title = "Probability of extinction (95 % interval)",
       .threshold_only = false,
       .value = [](const SweepRow& r) { return ValueOf(r.extinction_probability); },
       .format = kPlain},
      // Growth in percent as the window gives it; the report's heading says nothing of a unit.
      {.key = "growth_mean",
       .csv_names = {"growth_mean"},
       .text_titles = {"growth mean"},
       .html_title = "Mean growth",
       .threshold_only = false,
       .value = [](const SweepRow& r) { return ValueOf(r.growth_mean); },
       .format = {.scale = 1, .decimals = 4, .text_unit = " %", .html_unit = ""}},
      {.key = "growth_variance",
       .csv_names = {"growth_variance"},
       .text_titles = {},
       .html_title = "Growth variance",
       .threshold_only = false,
       .value = [](const SweepRow& r) { return ValueOf(r.growth_variance); },
       .format = kPlain},
      {.key = "final_total_median",
       .csv_names = {"final_total_median"},
       .text_titles = {"final median"},
       .html_title = "Median final total",
       .threshold_only = false,
       .value = [](const SweepRow& r) { return ValueOf(r.final_total_median); },
       .format = {.scale = 1, .decimals = 1, .text_unit = "", .html_unit = ""}},
      // The estimate only: its interval is in the summary.
      {.key = "quasi_extinction_probability",
       .csv_names = {"quasi_extinction_probability"},
       .text_titles = {},
       .html_title = "Probability of falling below {threshold} females",
       .threshold_only = true,
       .value =
           [](const SweepRow& r) {
             return r.quasi_extinction ? SweepValue(r.quasi_extinction->estimate) : SweepValue();
           },
       .format = kPlain},
      {.key = "stochastic_r",
       .csv_names = {"stochastic_r"},
       .text_titles = {},
       .html_title = "",
       .threshold_only = false,
       .value = [](const SweepRow& r) { return ValueOf(r.stochastic_r); },
       .format = kPlain},
  };
  return kColumns;
}

}  // namespace lumaq
