// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/text_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumaq {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(TextTable, ColumnsAreAsWideAsTheirWidestCell) {
  const Rows rows = {{"name", "value", "note"}, {"a", "12345", "x"}, {"longer", "1", "yz"}};
  EXPECT_EQ(TextTable(rows),
            "name    value  note\n"
            "a       12345  x\n"
            "longer  1      yz\n");
}

TEST(TextTable, LayoutSetsIndentGapAndRightAlignment) {
  const Rows rows = {{"row", "1", "22"}, {"another", "333", "4"}};
  TextTableLayout layout;
  layout.indent = "  ";
  layout.gap = 1;
  layout.right = {false, true, true};
  EXPECT_EQ(TextTable(rows, layout),
            "  row       1 22\n"
            "  another 333  4\n");
}

// A line never ends in blanks: not after an empty last cell, nor after a short row.
TEST(TextTable, LinesEndWithoutBlanks) {
  const Rows rows = {{"a", "b", ""}, {"a"}, {"wide", "cell", "end"}, {}};
  EXPECT_EQ(TextTable(rows),
            "a     b\n"
            "a\n"
            "wide  cell  end\n"
            "\n");
  EXPECT_EQ(TextTable({}), "");
}

}  // namespace
}  // namespace lumaq
