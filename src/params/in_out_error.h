// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Failures of the parameter files' input and output.
#pragma once

#include <stdexcept>
#include <string>

namespace lumaq {

// An input/output failure: the system's error number of the failed call and the message the
// error box shows ("File not found").
class EInOutError : public std::runtime_error {
 public:
  EInOutError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// The message for a failed call's errno: ENOENT "File not found", or "Invalid filename" when
// `missing_folder` says a folder on the path is missing; ENOTDIR "Invalid filename";
// EMFILE and ENFILE "Too many open files"; EACCES, EPERM, EROFS and EISDIR (a folder given
// as the file) "File access denied"; EFBIG "File is too large";
// every other number N "I/O error N".
std::string InOutErrorMessage(int error_number, bool missing_folder = false);

}  // namespace lumaq
