// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/failure_text.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace lumaq {
namespace {

// The cases put the full-stop boundary between '-' and '/': text ending in a digit, a letter, '/'
// or the high byte 0xE9 gets a '.'. Text ending in '.', '!', ')', '-' or a blank comes back
// unchanged, and so does the empty text.
TEST(ErrorBoxTextTest, FullStopAfterCharactersAboveTheFullStop) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"File not found", "File not found."},
      {"I/O error 28", "I/O error 28."},
      {"TProgressBar property out of range", "TProgressBar property out of range."},
      {"Already ends.", "Already ends."},
      {"", ""},
      {"Trailing blank ", "Trailing blank "},
      {"Bang!", "Bang!"},
      {"(paren)", "(paren)"},
      {"dash-", "dash-"},
      {"slash/", "slash/."},
      {"caf\xE9", "caf\xE9."},
  };
  for (const auto& c : cases) {
    // The table rows have no names, so the message itself labels a failing case.
    SCOPED_TRACE(c.message);
    EXPECT_EQ(ErrorBoxText(c.message), c.shown);
  }
}

TEST(FailureMessageTest, AllocationFailuresReadOutOfMemory) {
  const std::bad_alloc bad_alloc;
  const std::bad_array_new_length bad_length;
  const std::length_error too_long("basic_string::_M_create");
  const std::runtime_error ordinary("File not found");
  const std::overflow_error overflow("Floating point overflow");
  const struct {
    const char* name;
    // A reference to the locals above, so each case keeps its dynamic type; FailureMessage tells
    // the allocation failures apart by type, not by the what() text "basic_string::_M_create".
    const std::exception& failure;
    const char* message;
  } cases[] = {
      {"bad_alloc", bad_alloc, "Out of memory"},
      {"bad_array_new_length", bad_length, "Out of memory"},
      {"length_error", too_long, "Out of memory"},
      {"runtime_error", ordinary, "File not found"},
      {"overflow_error", overflow, "Floating point overflow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FailureMessage(c.failure), c.message);
  }
  // The two functions chain: the mapped message still receives its full stop from ErrorBoxText.
  EXPECT_EQ(ErrorBoxText(FailureMessage(bad_alloc)), "Out of memory.");
}

}  // namespace
}  // namespace lumaq
