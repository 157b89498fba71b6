#!/usr/bin/env bash
# Takes the README's screenshot: the real program on a private headless X display, after one
# calculation (Enter, on the inputs the window opens with). There is no window manager, so the
# picture is the window's inside, without a frame.
# Usage: scripts/screenshot.sh [OUT.png]        (default: docs/screenshot.png)
# PROGRAM=/usr/bin/telescope-calc shoots an installed program instead of building one.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/docs/screenshot.png}
bash "$root/scripts/install-deps.sh" xdotool imagemagick
if [ -z "${PROGRAM:-}" ]; then
  build=${BUILD_DIR:-$root/build}
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target telescope-calc --parallel "$(nproc 2>/dev/null || echo 2)" >/dev/null
  PROGRAM=$build/app/telescope-calc
fi

run=$(mktemp -d)
app="" xvfb=""
cleanup() {
  # The program goes first, so that it does not see its display vanish.
  if [ -n "$app" ]; then kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; fi
  rm -rf "$run"
}
trap cleanup EXIT

# 96 pixels per inch: the window's layout is drawn for it and is shown unscaled.
Xvfb -displayfd 5 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 5>"$run/display" 2>"$run/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$run/display" ] && break; sleep 0.05; done
[ -s "$run/display" ] || { echo "screenshot: Xvfb did not start: $(cat "$run/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$run/display")" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8

"$PROGRAM" &
app=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" | head -n1)
[ -n "$wid" ] || { echo "screenshot: the program showed no window" >&2; exit 1; }

# Shots of the window's pixels; the calculation has run once they change and then hold still.
pixels() { import -window "$wid" rgb:- | md5sum; }
sleep 0.5
before=$(pixels)
xdotool windowfocus --sync "$wid"
xdotool key Return
now=$before
for _ in $(seq 100); do
  sleep 0.1
  now=$(pixels)
  [ "$now" != "$before" ] && break
done
[ "$now" != "$before" ] || { echo "screenshot: Enter changed nothing in the window" >&2; exit 1; }
for _ in $(seq 20); do
  sleep 0.2
  next=$(pixels)
  [ "$next" = "$now" ] && break
  now=$next
done

mkdir -p "$(dirname "$out")"
# No time stamps in the file, so that a shot of an unchanged window is an unchanged file.
import -window "$wid" -strip -define png:exclude-chunks=date,time "$out"
echo "screenshot: wrote $out ($(identify -format '%w x %h' "$out"))"
