// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace lumaq {
namespace {

// Cases from the UTF-8 definition (RFC 3629): the byte patterns of one to four bytes, the
// boundaries of each length, and the forms it forbids.
TEST(Utf8TextTest, Validity) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case kCases[] = {
      {"", true},
      {std::string("a\0b", 3), true},  // NUL is a character
      {"> 1m ", true},
      {"\x7F", true},              // highest one-byte
      {"\xC2\x80", true},          // lowest two-byte, U+0080
      {"caf\xC3\xA9", true},       // U+00E9
      {"\xDF\xBF", true},          // highest two-byte, U+07FF
      {"\xE0\xA0\x80", true},      // lowest three-byte, U+0800
      {"\xE2\x82\xAC", true},      // U+20AC
      {"\xED\x9F\xBF", true},      // U+D7FF, just below the surrogates
      {"\xEE\x80\x80", true},      // U+E000, just above them
      {"\xEF\xBF\xBF", true},      // U+FFFF
      {"\xF0\x90\x80\x80", true},  // lowest four-byte, U+10000
      {"\xF0\x9F\x90\x98", true},  // U+1F418
      {"\xF4\x8F\xBF\xBF", true},  // highest, U+10FFFF
      {"caf\xE9", false},          // Latin-1 e acute
      {"\xE9t\xE9", false},
      {"\xC3", false},                  // cut short
      {"\xE2\x82", false},              // cut short
      {"\xF0\x9F\x90", false},          // cut short
      {"\xC0\xAF", false},              // overlong "/"
      {"\xC1\xBF", false},              // overlong U+007F
      {"\xE0\x80\xAF", false},          // overlong "/"
      {"\xE0\x9F\xBF", false},          // overlong U+07FF
      {"\xF0\x8F\xBF\xBF", false},      // overlong U+FFFF
      {"\xED\xA0\x80", false},          // surrogate U+D800
      {"\xED\xBF\xBF", false},          // surrogate U+DFFF
      {"\xF4\x90\x80\x80", false},      // beyond U+10FFFF
      {"\xF5\x80\x80\x80", false},      // lead byte F5
      {"\x80", false},                  // a lone continuation byte
      {"\xE2\x28\xA1", false},          // bad continuation
      {"\xC3\xA9\xFF", false},          // byte FF after a valid character
      {"\xF8\x88\x80\x80\x80", false},  // five-byte form
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
  }
}

}  // namespace
}  // namespace lumaq
