#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaq developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the built window under a real X server (Xvfb) and window manager (openbox), as a user's
# desktop would, and checks what only a window manager shows:
#   - the main window's outer frame, title bar included, is centred on the screen (within 2 px);
#   - F5 pressed in the table runs, after the table's reset has taken the value typed into it;
#   - Ctrl+S opens the save dialog (the saved file shows the run's result);
#   - F1 opens the notes, whose window is transient for the main window and centred too, a
#     dialog to the window manager (so no task-bar entry of its own);
#   - the window manager's close request ends the program with status 0.
# Prints each check as it goes; exits 0 when all pass, 1 when one fails, 2 when a tool is
# missing (tools/install-deps.sh --desktop installs them).
#   tools/check-window-manager.sh [PATH/TO/lumaq]     (default: build/src/app/lumaq)
set -uo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
lumaq="${1:-$here/build/src/app/lumaq}"

missing=0
for tool in Xvfb:xvfb openbox:openbox xdotool:xdotool xprop:x11-utils xwininfo:x11-utils; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    echo "check-window-manager: ${tool%%:*} is missing (Debian package ${tool#*:})" >&2
    missing=1
  fi
done
if [ ! -x "$lumaq" ]; then
  echo "check-window-manager: no program at $lumaq (build it first, or give its path)" >&2
  missing=1
fi
if ((missing)); then
  echo "check-window-manager: nothing checked; tools/install-deps.sh --desktop installs the tools" >&2
  exit 2
fi

work="$(mktemp -d)"
pids=()
finish() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

failures=0
pass() { echo "ok   $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# Waits up to 10 s for a visible window whose name matches; prints its id.
find_window() {
  local id
  for _ in $(seq 100); do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)"
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Brings window $1 forward and waits up to 5 s until it has the keyboard focus, so the keys
# that follow go to it.
activate() {
  for _ in $(seq 50); do
    xdotool windowactivate "$1" 2>/dev/null
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  echo "check-window-manager: window $1 did not get the keyboard focus" >&2
  return 1
}

# The outer frame of window $1 and the place that centres it: sets x y w h (frame) and want_x
# want_y, or returns 1 when the window manager gives no frame extents.
measure_frame() {
  local id="$1" cx cy cw ch extents left right top bottom sw sh
  eval "$(xwininfo -id "$id" | awk '
    /Absolute upper-left X/ {print "cx=" $NF} /Absolute upper-left Y/ {print "cy=" $NF}
    /Width:/ {print "cw=" $NF} /Height:/ {print "ch=" $NF}')"
  # The frame the window manager drew around it: left, right, top, bottom.
  extents="$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')"
  [ -n "$extents" ] || return 1
  IFS=, read -r left right top bottom <<<"$extents"
  eval "$(xwininfo -root | awk '/Width:/ {print "sw=" $NF} /Height:/ {print "sh=" $NF}')"
  x=$((cx - left)) y=$((cy - top)) w=$((cw + left + right)) h=$((ch + top + bottom))
  want_x=$(((sw - w) / 2)) want_y=$(((sh - h) / 2))
  screen="${sw}x${sh}" title_bar=$top
}

# Checks that the outer frame of window $1 (named $2) is centred on the screen within 2 px,
# allowing the program 3 s to centre it once the window manager has drawn the frame.
check_centred() {
  local id="$1" what="$2" x y w h want_x want_y screen title_bar dx dy
  for _ in $(seq 30); do
    if measure_frame "$id"; then
      dx=$((x - want_x)) dy=$((y - want_y))
      if ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2)); then
        pass "$what: frame ${w}x${h} at $x,$y, centred on $screen (off by $dx,$dy; title bar $title_bar px)"
        return
      fi
    fi
    sleep 0.1
  done
  if measure_frame "$id"; then
    fail "$what: frame ${w}x${h} at $x,$y, but centred would be $want_x,$want_y"
  else
    fail "$what: the window manager gives no frame extents"
  fi
}

# An X server of its own, on a free display number well away from :0, which other programs
# may take for granted.
display=""
for _ in $(seq 20); do
  n=$((100 + RANDOM % 800))
  [ -e "/tmp/.X$n-lock" ] && continue
  # -noreset: the probe below is the first client; a reset as it leaves would refuse the next.
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -S "/tmp/.X11-unix/X$n" ] && xprop -display ":$n" -root >/dev/null 2>&1 && display=$n && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -n "$display" ]; then
    pids+=("$xvfb_pid")
    break
  fi
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
done
if [ -z "$display" ]; then
  echo "check-window-manager: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display"
echo "Xvfb on $DISPLAY, 1280x1024"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "check-window-manager: openbox did not start:" >&2
  cat "$work/openbox.log" >&2
  exit 1
fi
echo "openbox running"

# The program with a home of its own, so no setting of the user's is read or written. Built
# with the sanitizers, it would report the system D-Bus library's own leak at exit; that one
# is not the program's.
mkdir -p "$work/home" && chmod 700 "$work/home"
echo "leak:libdbus-1.so" >"$work/lsan.supp"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/home" \
  LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/lsan.supp" \
  QT_QPA_PLATFORM=xcb "$lumaq" >"$work/lumaq.log" 2>&1 &
lumaq_pid=$!
pids+=($lumaq_pid)

if ! main="$(find_window '^Selkarn population growth \(\)$')"; then
  fail "the main window did not appear"
  cat "$work/lumaq.log"
  exit 1
fi
pass "main window $main shown"
activate "$main"
check_centred "$main" "main window"

# In the table, the current cell starts at class 0's natural mortality; the population row is
# three rows down. The typed 5 stays in the cell's editor until the focus leaves the table.
xdotool key --delay 50 Down Down Down 5
xdotool key F5
sleep 1

# Ctrl+S: the save dialog. The file it saves shows whether F5's run started from the typed 5:
# with every risk 0, the 5 calves of class 0 are in class 1 after one year.
xdotool key ctrl+s
if dialog="$(find_window '^Save')"; then
  pass "Ctrl+S opened the save dialog ($(xdotool getwindowname "$dialog"))"
  saved="$work/after-F5.lmq"
  # The name goes into the dialog's name box once the dialog has the keyboard focus.
  activate "$dialog"
  sleep 0.5
  xdotool key ctrl+a
  xdotool type --delay 20 "$saved"
  xdotool key Return
  for _ in $(seq 100); do [ -s "$saved" ] && break; sleep 0.1; done
  # A dialog still open would keep the keys from the main window.
  if xdotool search --onlyvisible --name '^Save' >/dev/null 2>&1; then
    activate "$dialog" && xdotool key Escape
  fi
  if [ -s "$saved" ]; then
    population="$(tr -d '\r' <"$saved" | sed -n '49,51p' | paste -sd' ')"
    if [ "$population" = "0 5 0" ]; then
      pass "F5 from the table reset from the typed 5, then ran a year: classes 0-2 hold $population"
    else
      fail "F5 from the table: classes 0-2 hold '$population', not '0 5 0'"
    fi
  else
    fail "the save dialog wrote no file at $saved"
  fi
else
  fail "Ctrl+S opened no save dialog"
fi

activate "$main"
xdotool key F1
if notes="$(find_window '^Selkarn population change$')"; then
  pass "F1 opened the notes ($notes)"
  transient="$(xprop -id "$notes" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')"
  if [ -n "$transient" ] && ((transient == main)); then
    pass "the notes carry WM_TRANSIENT_FOR of the main window ($transient)"
  else
    fail "the notes' WM_TRANSIENT_FOR is '${transient:-none}', not the main window $(printf '0x%x' "$main")"
  fi
  check_centred "$notes" "notes window"
  # A dialog transient for the main window gets no task-bar entry of its own.
  type="$(xprop -id "$notes" _NET_WM_WINDOW_TYPE | sed -n 's/.*= //p')"
  if [[ "$type" == _NET_WM_WINDOW_TYPE_DIALOG* ]]; then
    pass "the notes are a dialog to the window manager ($type)"
  else
    fail "the notes' window type is '${type:-none}', not a dialog"
  fi
else
  fail "F1 opened no notes window"
fi

# The window manager's close request (Alt+F4 in openbox) ends the program.
activate "$main"
xdotool key alt+F4
for _ in $(seq 50); do kill -0 "$lumaq_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$lumaq_pid" 2>/dev/null; then
  fail "the close request did not end the program"
else
  wait "$lumaq_pid"
  status=$?
  if ((status == 0)); then pass "the close request ended the program (status 0)"; else
    fail "the program ended with status $status; its output ends:"
    tail -n 30 "$work/lumaq.log"
  fi
fi

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
