#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaq developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A user's path through the charts window on a real X server with a window manager: type a
# table, F5, F6, look at the charts (a screenshot), "Save report..." and open the page in
# Chromium; the charts window beside the main window, not over it; F5 in it runs, F6 in it
# raises the main window, Escape closes it. Needs Xvfb, openbox, xdotool, xprop, xwininfo, ImageMagick's import and Chromium
# (tools/install-deps.sh --desktop --browser). Run after building with the default preset.
#   tools/check-desktop.sh [OUTPUT_FOLDER [LUMAQ]]  # keeps the screenshots and the page there;
#                                                   # LUMAQ: the program (build/src/app/lumaq)
# Exits 2 when a tool or the program is missing, 1 when a check fails.
set -euo pipefail
cd "$(dirname "$0")/.."
missing=()
for tool in Xvfb openbox xdotool xprop xwininfo import chromium; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
  echo "check-desktop.sh: missing ${missing[*]}: install them with tools/install-deps.sh --desktop --browser" >&2
  exit 2
fi
lumaq=${2:-build/src/app/lumaq}
[ -x "$lumaq" ] || { echo "check-desktop.sh: build $lumaq first (cmake --build --preset default)" >&2; exit 2; }

out=${1:-$(mktemp -d)}
mkdir -p "$out"
out=$(cd "$out" && pwd)
scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "check-desktop.sh: FAILED: $*" >&2; exit 1; }

# A display of its own, given by the server.
exec 3<> >(:)
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 20 number <&3 || fail "Xvfb did not start (see $scratch/xvfb.log)"
export DISPLAY=":$number"
openbox >"$scratch/openbox.log" 2>&1 &
pids+=($!)
sleep 1

# Qt's own dialogs, so the keys below reach the file name box wherever the script runs.
QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= HOME="$scratch" "$lumaq" >"$scratch/lumaq.log" 2>&1 &
pids+=($!)
main=""
for _ in $(seq 50); do
  main=$(xdotool search --onlyvisible --name '^Selkarn population' 2>/dev/null | head -1) || true
  [ -n "$main" ] && break
  sleep 0.2
done
[ -n "$main" ] || fail "the main window did not appear"
xdotool windowactivate --sync "$main"
sleep 0.5

# Type the table: 64 cells, row by row, Tab between them (the table takes the focus first).
rows=("20 10 5 5 5 6 8 10 12.5 15 20 25 30 40 50 0"
      "5 2.5 2 3 3 3 3 3 3 3 4 4 4 4 4 0"
      "0 0 10 30 40 40 40 40 40 40 40 25 25 25 10 0"
      "40 30 25 22 20 18 16 14 12 10 8 6 4 3 2 5")
for row in "${rows[@]}"; do
  for value in $row; do
    xdotool type --delay 20 "$value"
    xdotool key Tab
  done
done
# Years and trials: click into their boxes (client coordinates of the window), as a user would.
for box in "196 177 20" "196 201 50"; do
  read -r x y text <<<"$box"
  xdotool mousemove --window "$main" "$x" "$y" click --repeat 3 1
  xdotool type --delay 20 "$text"
done
xdotool key F5
sleep 3
xdotool key F6
charts=""
for _ in $(seq 50); do
  charts=$(xdotool search --onlyvisible --name '^Selkarn population charts$' 2>/dev/null | head -1) || true
  [ -n "$charts" ] && break
  sleep 0.2
done
[ -n "$charts" ] || fail "F6 showed no charts window"
sleep 2
import -window root "$out/charts.png"
echo "screenshot: $out/charts.png"

xwininfo -id "$charts" | grep -q 'Map State: IsViewable' || fail "the charts window is not mapped"
transient=$(xprop -id "$charts" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*' || true)
[ -n "$transient" ] && [ $((transient)) -eq $((main)) ] ||
  fail "the charts window is not transient for the main window ($transient, main $main)"
# A dialog to the window manager: no task-bar entry of its own.
xprop -id "$charts" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG ||
  fail "the charts window is not a dialog to the window manager"
echo "charts window $charts mapped, transient for the main window $main"

# Save report...: Tab from the numbers to the button, Space, then the file's name.
xdotool windowactivate --sync "$charts"
xdotool key Tab space
sleep 1.5
page="$out/report.html"
rm -f "$page"
xdotool key ctrl+a
xdotool type --delay 10 "$page"
xdotool key Return
for _ in $(seq 50); do [ -s "$page" ] && break; sleep 0.2; done
[ -s "$page" ] || fail "Save report... wrote no page"
import -window root "$out/after-save.png"

dom=$(chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$scratch/chromium" --dump-dom "file://$page" 2>/dev/null)
grep -q '<h1>Lumaq study' <<<"$dom" || fail "Chromium did not show the report's heading"
grep -q '<figure id="trajectories">' <<<"$dom" || fail "the report has no trajectory chart"
grep -q '<figure id="risk">' <<<"$dom" || fail "the report has no risk chart"
grep -q '50 trials of 20 years' <<<"$dom" || fail "the report is not of 50 trials of 20 years"
echo "report: $page opens in Chromium with both charts"

# The outer frame of window $1, title bar included: "left top right bottom" on the screen.
frame_of() {
  local x y w h extents l r t b
  x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $NF}')
  y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $NF}')
  w=$(xwininfo -id "$1" | awk '/Width:/ {print $NF}')
  h=$(xwininfo -id "$1" | awk '/Height:/ {print $NF}')
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ' ')
  IFS=, read -r l r t b <<<"${extents:-0,0,0,0}"
  echo "$((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))"
}
read -r ml mt mr mb <<<"$(frame_of "$main")"
read -r cl ct cr cb <<<"$(frame_of "$charts")"
if ((cl < mr && ml < cr && ct < mb && mt < cb)); then
  fail "the charts window ($cl,$ct to $cr,$cb) lies over the main window ($ml,$mt to $mr,$mb)"
fi
((cl >= 0 && ct >= 0 && cr <= 1600 && cb <= 1000)) || fail "the charts window leaves the screen"
echo "charts window beside the main window: $cl,$ct to $cr,$cb; main $ml,$mt to $mr,$mb"

# F5 in the charts window runs: a new press from a new seed redraws the charts.
xdotool windowactivate --sync "$charts"
sleep 0.5
import -window "$charts" "$scratch/before-f5.png"
xdotool key F5
sleep 3
import -window "$charts" "$scratch/after-f5.png"
changed=$(compare -metric AE "$scratch/before-f5.png" "$scratch/after-f5.png" null: 2>&1 || true)
[ "${changed%% *}" != 0 ] || fail "F5 in the charts window drew no new run"
echo "F5 in the charts window ran ($changed pixels changed)"

# F6 brings the main window back; F6 there and Escape in the charts window close them again.
xdotool key F6
for _ in $(seq 25); do [ "$(xdotool getactivewindow)" = "$main" ] && break; sleep 0.2; done
[ "$(xdotool getactivewindow)" = "$main" ] || fail "F6 in the charts window did not raise the main window"
echo "F6 in the charts window raised the main window"
xdotool key F6
sleep 1
xdotool windowactivate --sync "$charts"
xdotool key Escape
sleep 1
xwininfo -id "$charts" | grep -q 'Map State: IsViewable' && fail "Escape did not close the charts window"
echo "Escape closed the charts window"
echo "check-desktop.sh: passed"
