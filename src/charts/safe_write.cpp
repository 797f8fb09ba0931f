// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/safe_write.h"

#include "params/text_file.h"

namespace lumaq {

void WriteFileSafely(const std::string& path, std::string_view bytes) {
  TextFile file;
  file.Assign(path);
  file.OpenForWriting();
  file.Check();
  file.WriteText(bytes);
  file.Check();
  file.Close();
  file.Check();
}

}  // namespace lumaq
