// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/in_out_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace lumaq {
namespace {

// Each case pairs an error number and the missing-folder flag with the text InOutErrorMessage must
// give. Only the table codes get fixed words, and only ENOENT reads the flag: the last case sets
// it for EIO and still gets the number.
TEST(InOutErrorMessageTest, LinuxErrorsOnTheMessageTable) {
  const struct {
    const char* name;
    int error_number;
    bool missing_folder;
    const char* message;
  } cases[] = {
      {"ENOENT", ENOENT, false, "File not found"},
      {"ENOENT, missing folder", ENOENT, true, "Invalid filename"},
      {"ENOTDIR", ENOTDIR, false, "Invalid filename"},
      {"EMFILE", EMFILE, false, "Too many open files"},
      {"ENFILE", ENFILE, false, "Too many open files"},
      {"EACCES", EACCES, false, "File access denied"},
      {"EPERM", EPERM, false, "File access denied"},
      {"EROFS", EROFS, false, "File access denied"},
      {"EISDIR, a folder as the file", EISDIR, false, "File access denied"},
      // Every other error shows its own number, even where the number equals a table code.
      {"ESRCH", 3, false, "I/O error 3"},
      {"EINTR", 4, false, "I/O error 4"},
      {"EIO", 5, false, "I/O error 5"},
      {"ENOSPC", 28, false, "I/O error 28"},
      {"ENAMETOOLONG", 36, false, "I/O error 36"},
      {"ELOOP", 40, false, "I/O error 40"},
      {"EDQUOT", 122, false, "I/O error 122"},
      {"missing folder flag ignored", EIO, true, "I/O error 5"},
  };
  for (const auto& c : cases) {
    // Labels any failed expectation with the case name, so a broken row shows which one it was.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InOutErrorMessage(c.error_number, c.missing_folder), c.message);
  }
}

TEST(InOutErrorTest, CarriesCodeAndMessage) {
  // The code() check below compares with 2, which holds where ENOENT is 2, as on Linux.
  const EInOutError e(ENOENT, "File not found");
  EXPECT_EQ(e.code(), 2);
  EXPECT_STREQ(e.what(), "File not found");
}

}  // namespace
}  // namespace lumaq
