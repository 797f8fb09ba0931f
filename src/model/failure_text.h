#pragma once

#include <string>

namespace lumaq {

// The text the error box shows for a failure's message: a "." is appended when the message is
// not empty and its last character has a greater code than ".".
std::string ErrorBoxText(const std::string& message);

}  // namespace lumaq
