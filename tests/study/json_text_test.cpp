// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace lumaq {
namespace {

TEST(JsonTextTest, Strings) {
  struct Case {
    std::string bytes;
    std::string json;
  };
  const Case kCases[] = {
      {"", "\"\""},
      {">10k ", "\">10k \""},  // trailing blank kept
      {"say \"hi\" \\ ok", "\"say \\\"hi\\\" \\\\ ok\""},
      {"a\tb\nc\rd\x01\x1F\x7F", "\"a\\tb\\nc\\rd\\u0001\\u001f\x7F\""},
      {"caf\xC3\xA9", "\"caf\xC3\xA9\""},             // valid UTF-8 is written as it is
      {"caf\xE9", "\"caf\\u00e9\""},                  // otherwise one character per byte
      {"\xC3\xA9\xFF", "\"\\u00c3\\u00a9\\u00ff\""},  // the whole text, not just the bad byte
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(JsonString(c.bytes), c.json);
  }
}

}  // namespace
}  // namespace lumaq
