#!/usr/bin/env bash
# Takes the README's picture of the Windows program: the program of build-windows/ (see
# scripts/build-windows) under Wine, on a private headless X display at 96 pixels per inch, after
# one calculation (Enter, on the inputs the window opens with). Wine draws the window's frame.
# Usage: scripts/screenshot-windows.sh [OUT.png]        (default: docs/screenshot-windows.png)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/docs/screenshot-windows.png}
build=$root/build-windows
bash "$root/scripts/install-deps.sh" xdotool imagemagick
[ -x "$build/windows/telescope-calc.exe" ] || { echo "build the Windows program first: scripts/build-windows" >&2; exit 1; }

run=$(mktemp -d)
xvfb=""
cleanup() {
  "$build/wine-prefix" --end 2>/dev/null || true
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; fi
  rm -rf "$run"
}
trap cleanup EXIT
Xvfb -displayfd 5 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 5>"$run/display" 2>"$run/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$run/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$run/display")"

# The tests' Wine prefix: Wine's fonts in place, Wine's own window frames.
"$build/wine-prefix"
"$build/wine-run" "$build/windows/telescope-calc.exe" &
window=$(xdotool search --sync --onlyvisible --name 'Расчет параметров телескопа' | head -n 1)
sleep 1
xdotool windowfocus --sync "$window" key Return
sleep 1
# The window with its frame: Wine draws the frame 4 pixels out from the client area, the caption
# bar above it.
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out"
echo "$out"
