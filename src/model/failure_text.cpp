// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/failure_text.h"

#include <new>
#include <stdexcept>

namespace lumaq {

std::string ErrorBoxText(const std::string& message) {
  // Compare as unsigned bytes: a message ending in a non-ASCII character gets its full stop too.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

std::string FailureMessage(const std::exception& failure) {
  if (dynamic_cast<const std::bad_alloc*>(&failure) ||
      dynamic_cast<const std::length_error*>(&failure))
    return "Out of memory";
  return failure.what();
}

}  // namespace lumaq
