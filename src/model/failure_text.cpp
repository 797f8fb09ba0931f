#include "model/failure_text.h"

namespace lumaq {

std::string ErrorBoxText(const std::string& message) {
  // Compare as unsigned bytes: a message ending in a non-ASCII character gets its full stop too.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

}  // namespace lumaq
