// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <string>

namespace lumaq {

// The text the error box shows for a failure's message: a "." is appended when the message is
// not empty and its last character has a greater code than ".".
std::string ErrorBoxText(const std::string& message);

// The message of a failure: "Out of memory" for a failed allocation (std::bad_alloc, or
// std::length_error from a text or array asked to outgrow what memory can hold), never the
// name of an exception; otherwise the failure's own message.
std::string FailureMessage(const std::exception& failure);

}  // namespace lumaq
