#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaq developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Redraws docs/screenshot.png, the README's picture of the window, off-screen: a table of 16
# age classes loaded as `lumaq FILE.lmq` would, then 10 years of 100 trials with a fixed seed.
# Run after building with the default or programs preset.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target lumaq_screenshot
table=$(mktemp --suffix=.lmq)
trap 'rm -f "$table"' EXIT
rows=("20 10 5 5 5 6 8 10 12.5 15 20 25 30 40 50 0"
      "5 2.5 2 3 3 3 3 3 3 3 4 4 4 4 4 0"
      "0 0 10 30 40 40 40 40 40 40 40 25 25 25 10 0"
      "40 30 25 22 20 18 16 14 12 10 8 6 4 3 2 5")
for row in "${rows[@]}"; do printf '%s\r\n' $row; done >"$table"
mkdir -p docs
QT_QPA_PLATFORM=offscreen build/tools/screenshot/lumaq_screenshot docs/screenshot.png "$table" 10 50
echo "wrote docs/screenshot.png"
