// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/in_out_error.h"

#include <cerrno>

namespace lumaq {

std::string InOutErrorMessage(int error_number, bool missing_folder) {
  switch (error_number) {
    case ENOENT:
      return missing_folder ? "Invalid filename" : "File not found";
    case ENOTDIR:
      return "Invalid filename";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:  // a folder where a file was expected
      return "File access denied";
    case EFBIG:
      return "File is too large";
    default:
      return "I/O error " + std::to_string(error_number);
  }
}

}  // namespace lumaq
