#include "model/window_title.h"

namespace lumaq {

std::string TitleWithFile(const std::string& file_name) {
  return "Selkarn population growth (" + file_name + ")";
}

}  // namespace lumaq
