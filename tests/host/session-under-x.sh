#!/usr/bin/env bash
# session-under-x.sh HOST EXAMPLES WORK: under an X server (testing/with-xvfb), keys pressed
# through the window system switch the host's tabs and close its find bar; the session written at
# exit brings the files, the cursor and the current tab back at a start that names no file.
set -uo pipefail
host=$1 examples=$2 work=$3
rm -rf "$work" && mkdir -p "$work/src" || exit 1
cp "$examples"/Shapes.pas "$examples"/Palette.pas "$examples"/MainForm.pas "$work/src/"
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=xcb
cd "$work/src"
fail() { echo "FAIL: $*" >&2; [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null; exit 1; }

# Starts the host with the arguments and waits for its window; $window is its id.
start() {
  "$host" --registry "$work/registry" "$@" >"$work/host.log" 2>&1 &
  pid=$!
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name '^veltrane-host' 2>/dev/null | head -1)
    [[ -n "$window" ]] && break
    sleep 0.1
  done
  [[ -n "$window" ]] || fail "no window; $(cat "$work/host.log")"
  sleep 0.5
  xdotool windowfocus --sync "$window"
}
# Waits until the title is $1.
title() {
  local now=""
  for _ in $(seq 50); do
    now=$(xdotool getwindowname "$window")
    [[ "$now" == "$1" ]] && return 0
    sleep 0.1
  done
  fail "title \"$now\", expected \"$1\""
}
quit() {
  xdotool key alt+F4
  # Quitting writes the session and unloads the package; a sanitizer's check at exit takes its time.
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "still running after Alt+F4"
  wait "$pid" || fail "exit status $?"
  pid=""
}

start Shapes.pas Palette.pas MainForm.pas
title "veltrane-host - MainForm.pas"
xdotool key ctrl+Tab && title "veltrane-host - Shapes.pas"
xdotool key ctrl+Next && title "veltrane-host - Palette.pas"
xdotool key ctrl+shift+Tab && title "veltrane-host - Shapes.pas"
xdotool key ctrl+Prior && title "veltrane-host - MainForm.pas"
xdotool key ctrl+Next
title "veltrane-host - Shapes.pas"
# Escape closes the find bar: what is typed next goes to the file, and the modified mark shows.
xdotool key ctrl+r && sleep 0.3 && xdotool type "Shape" && xdotool key Escape && sleep 0.3
xdotool key Down Down Down x && title "veltrane-host - Shapes.pas*"
xdotool key BackSpace && title "veltrane-host - Shapes.pas*"
xdotool key ctrl+z ctrl+z && title "veltrane-host - Shapes.pas"
xdotool key Home Down Right Right
quit
session="$work/registry/host-session"
grep -q "^file 5 3 1 1 $work/src/Shapes.pas\$" "$session" || fail "cursor not kept: $(cat "$session")"
grep -q "^current 0\$" "$session" || fail "current file not kept: $(cat "$session")"

rm "$work/src/Palette.pas"
start
title "veltrane-host - Shapes.pas"
grep -q "Palette.pas: No such file" "$work/host.log" || fail "the gone file not named"
quit
[[ $(grep -c "^file " "$session") == 2 ]] || fail "expected two files: $(cat "$session")"
grep -q "^file 5 3 1 1 $work/src/Shapes.pas\$" "$session" || fail "cursor not restored: $(cat "$session")"

# At three times the scale the remembered 960 by 680 would not fit the 1280 by 1024 screen.
QT_SCALE_FACTOR=3 start
read -r width height < <(xdotool getwindowgeometry --shell "$window" |
  awk -F= '/^WIDTH/ {w = $2} /^HEIGHT/ {h = $2} END {print w, h}')
((width <= 1280 && height <= 1024)) || fail "${width}x${height} does not fit 1280x1024 at scale 3"
quit
echo "session restored under X"
