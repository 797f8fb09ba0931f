#include "study/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace lumaq {
namespace {

TEST(JsonTextTest, Utf8Validity) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case kCases[] = {
      {"", true},
      {"> 1m ", true},
      {"caf\xC3\xA9", true},        // é
      {"\xE2\x82\xAC", true},       // €
      {"\xF0\x9F\x90\x98", true},   // U+1F418
      {"caf\xE9", false},           // Latin-1 é
      {"\xC3", false},              // cut short
      {"\xC0\xAF", false},          // overlong "/"
      {"\xE0\x80\xAF", false},      // overlong "/"
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
      {"\x80", false},              // a lone continuation byte
      {"\xC3\xA9\xFF", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
  }
}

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
