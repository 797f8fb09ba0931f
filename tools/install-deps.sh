#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaq developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages Lumaq needs (as root, or with sudo). Without options: what
# building the programs and running the test suite need. Extras on request:
#   --fuzz     clang and its sanitizer run-times, for the fuzz preset
#   --bench    Google Benchmark, for the bench preset
#   --browser  Chromium and pdftotext, for the tests of the HTML report in a headless browser
#              and as printed
#   --package  the Debian packaging tools, lintian and reuse, for cpack --preset deb and
#              tools/check-package.sh
#   --desktop  an X server, a window manager and X tools, for tools/check-desktop.sh and
#              tools/check-window-manager.sh
#   --cluster  Slurm and munge, for the test that runs a sweep as a job array on a one-node
#              Slurm cluster started in a temporary folder
#   --all      every extra
set -euo pipefail
# Qt Charts' CMake files ask for Qt OpenGL's; the charts are drawn in DejaVu Sans.
base=(cmake ninja-build g++ qt6-base-dev libgl-dev libgtest-dev libgmock-dev locales
      help2man desktop-file-utils appstream shared-mime-info
      libeigen3-dev nlohmann-json3-dev parallel python3-yaml
      qt6-charts-dev qt6-svg-dev libqt6opengl6-dev fonts-dejavu-core)
fuzz=(clang libclang-rt-14-dev)
bench=(libbenchmark-dev)
browser=(chromium poppler-utils)
package=(dpkg-dev fakeroot file lintian reuse)
desktop=(xvfb openbox xdotool x11-utils imagemagick)
cluster=(munge slurmctld slurmd slurm-client)

packages=("${base[@]}")
for option in "$@"; do
  case "$option" in
    --fuzz) packages+=("${fuzz[@]}") ;;
    --bench) packages+=("${bench[@]}") ;;
    --browser) packages+=("${browser[@]}") ;;
    --package) packages+=("${package[@]}") ;;
    --desktop) packages+=("${desktop[@]}") ;;
    --cluster) packages+=("${cluster[@]}") ;;
    --all) packages+=("${fuzz[@]}" "${bench[@]}" "${browser[@]}" "${package[@]}" "${desktop[@]}"
           "${cluster[@]}") ;;
    -h | --help) sed -n '2,14s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "install-deps.sh: unknown option '$option' (try --help)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
