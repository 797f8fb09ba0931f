// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/window_title.h"

namespace lumaq {

std::string TitleWithFile(const std::string& file_name) {
  return "Selkarn population growth (" + file_name + ")";
}

}  // namespace lumaq
