// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The columns of a sweep's tables, described once. The CSV (sweep_csv.h), the table for a
// terminal (sweep_text.h) and the report's table all write the columns of SweepColumns() in its
// order, each the ones it shows; a new figure of a scenario is one more entry there.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "study/sweep_row.h"

namespace lumaq {

// A column's figure in one row: none (not defined, or no press ran), a number, a count, or a
// probability with its 95 % interval.
using SweepValue = std::variant<std::monostate, double, std::int64_t, Probability>;

// How a number is shown to people; the CSV always writes it exactly (PlainNumber).
struct SweepNumberFormat {
  double scale = 1;            // shown times this: 100 for a fraction shown in percent
  int decimals = 4;            // after the point in the report
  std::string_view text_unit;  // after the number in the terminal's table
  std::string_view html_unit;  // after the number in the report
};

enum class SweepOutput { kCsv, kText, kHtml };

struct SweepColumn {
  std::string_view key;  // the name of its cell in the report: data-name "sweep.<row>.<key>"
  // The CSV's header names: one field, or three for a probability (estimate, ci95 low and high);
  // none when the CSV leaves the column out.
  std::vector<std::string_view> csv_names;
  // The headings of the terminal's table: one, or two for a probability (estimate, interval);
  // none when that table leaves the column out.
  std::vector<std::string_view> text_titles;
  // The heading of the report's table, "{threshold}" standing for the threshold's females; empty
  // when the report leaves the column out.
  std::string_view html_title;
  bool threshold_only = false;  // only in runs with a threshold (--threshold)
  SweepValue (*value)(const SweepRow&) = nullptr;
  SweepNumberFormat format;

  bool ShownIn(SweepOutput output, bool threshold) const;
};

// Every column after the swept parameters' own, in the order the tables show them.
const std::vector<SweepColumn>& SweepColumns();

}  // namespace lumaq
