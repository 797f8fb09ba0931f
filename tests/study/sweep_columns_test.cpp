// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one list of a sweep's columns: well formed, written by the terminal's table as it says,
// and the list README gives of the CSV's columns.
#include "study/sweep_columns.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "study/sweep_text.h"

namespace lumaq {
namespace {

// A row with every figure.
SweepRow FullRow() {
  SweepRow row;
  row.values = {"2.5"};
  row.lambda = 1.25;
  row.stopping_added_mortality = 0.2;
  row.extinctions = 12;
  row.extinction_probability = Probability{0.06, 0.035, 0.1};
  row.growth_mean = -1.5;
  row.growth_variance = 3;
  row.final_total_median = 250.5;
  row.quasi_extinction = Probability{0.25, 0.2, 0.3};
  row.stochastic_r = -0.01;
  return row;
}

TEST(SweepColumnsTest, EachColumnNamesEveryFieldItWritesOnce) {
  const SweepRow full = FullRow();
  std::set<std::string_view> keys, csv_names;
  for (const SweepColumn& column : SweepColumns()) {
    SCOPED_TRACE(std::string(column.key));
    EXPECT_TRUE(keys.insert(column.key).second);
    for (std::string_view name : column.csv_names) EXPECT_TRUE(csv_names.insert(name).second);
    const SweepValue value = column.value(full);
    EXPECT_FALSE(std::holds_alternative<std::monostate>(value));
    // A probability is written with its interval: three CSV fields, two cells for a terminal.
    const bool interval = std::holds_alternative<Probability>(value);
    if (!column.csv_names.empty()) {
      EXPECT_EQ(column.csv_names.size(), interval ? 3u : 1u);
    }
    if (!column.text_titles.empty()) {
      EXPECT_EQ(column.text_titles.size(), interval ? 2u : 1u);
    }
    // The terminal's table is written without the threshold.
    if (column.threshold_only) {
      EXPECT_TRUE(column.text_titles.empty());
    }
    EXPECT_TRUE(column.ShownIn(SweepOutput::kCsv, true) ||
                column.ShownIn(SweepOutput::kText, true) ||
                column.ShownIn(SweepOutput::kHtml, true));
    EXPECT_EQ(column.html_title.find("{threshold}") != std::string_view::npos,
              column.threshold_only && !column.html_title.empty());
  }
}

TEST(SweepColumnsTest, ThresholdColumnsAreShownOnlyWithAThreshold) {
  for (const SweepColumn& column : SweepColumns())
    for (const SweepOutput output : {SweepOutput::kCsv, SweepOutput::kText, SweepOutput::kHtml})
      if (column.threshold_only) {
        EXPECT_FALSE(column.ShownIn(output, false)) << column.key;
      }
}

// The terminal's table: each column as wide as its widest cell and two blanks apart, a
// percentage with its sign, an interval as "low - high", "-" where a figure is absent.
TEST(SweepTextTest, AlignsTheColumnsAndMarksAbsentFigures) {
  SweepRow unpressed;
  unpressed.values = {"10"};
  unpressed.lambda = 0.75;
  EXPECT_EQ(SweepText({"added:0-14"}, {FullRow(), unpressed}),
            "added:0-14  lambda  stops growth  extinctions  P(extinct)  95% CI       growth mean  "
            "final median\n"
            "2.5         1.25    20 %          12           0.06        0.035 - 0.1  -1.5 %       "
            "250.5\n"
            "10          0.75    -             -            -           -            -            "
            "-\n");
}

// README names the CSV's columns after the swept parameters' in a sentence of backquoted
// names, "with `--threshold`" before the ones only a threshold brings.
TEST(SweepColumnsTest, ReadmeListsTheCsvColumnsInOrder) {
  std::ifstream in(LUMAQ_README_PATH);
  ASSERT_TRUE(in) << LUMAQ_README_PATH;
  std::stringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  const std::string from = "`--sweep-csv` writes";
  const std::string to = "(from each scenario's last press";
  const auto begin = readme.find(from);
  ASSERT_NE(begin, std::string::npos) << "README has no sentence starting \"" << from << "\"";
  const auto end = readme.find(to, begin);
  ASSERT_NE(end, std::string::npos);
  const std::string sentence = readme.substr(begin + from.size(), end - begin - from.size());
  std::vector<std::string> listed, with_threshold;
  bool threshold = false;
  const std::regex quoted("`([^`]+)`");
  for (auto it = std::sregex_iterator(sentence.begin(), sentence.end(), quoted);
       it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    if (name == "--threshold") {
      threshold = true;
      continue;
    }
    listed.push_back(name);
    if (threshold) with_threshold.push_back(name);
    threshold = false;
  }
  std::vector<std::string> columns, threshold_columns;
  for (const SweepColumn& column : SweepColumns())
    if (column.ShownIn(SweepOutput::kCsv, true))
      for (std::string_view name : column.csv_names) {
        columns.emplace_back(name);
        if (column.threshold_only) threshold_columns.emplace_back(name);
      }
  EXPECT_EQ(listed, columns);
  EXPECT_EQ(with_threshold, threshold_columns);
}

}  // namespace
}  // namespace lumaq
