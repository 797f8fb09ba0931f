// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes lumaq-batch's bash completion to standard output; run when the programs are built.
#include <cstdio>
#include <string>

#include "app/batch_completion.h"

int main() {
  const std::string script = lumaq::BatchBashCompletion();
  std::fwrite(script.data(), 1, script.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
