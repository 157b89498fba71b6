#!/usr/bin/env bash
# Takes the README's pictures of the Windows program: the program of build-windows/ (see
# scripts/build-windows) under Wine, on a private headless X display, after one calculation (Enter,
# on the inputs the window opens with). Wine draws the window's frame. The pixels per inch are
# Wine's (the prefix's LogPixels), 96 unless given.
# Usage: scripts/screenshot-windows.sh [OUT.png [PIXELS_PER_INCH]]
#        (default: docs/screenshot-windows.png at 96)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/docs/screenshot-windows.png}
ppi=${2:-96}
build=$root/build-windows
bash "$root/scripts/install-deps.sh" xdotool imagemagick
[ -x "$build/windows/telescope-calc.exe" ] || { echo "build the Windows program first: scripts/build-windows" >&2; exit 1; }

source "$root/scripts/private-display.sh"
cleanup() {
  "$build/wine-prefix" --end 2>/dev/null || true
  stop_private_display
}
trap cleanup EXIT
start_private_display

# The tests' Wine prefix: Wine's fonts in place, Wine's own window frames. Wine's X window holds
# the frame it draws, so the picture has the frame and the caption bar.
"$build/wine-prefix"
"$build/wine-run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$ppi" /f >/dev/null 2>&1
"$build/wine-run" "$build/windows/telescope-calc.exe" &
wid=$(timeout 60 xdotool search --sync --onlyvisible --name 'Расчет параметров телескопа' | head -n 1)
[ -n "$wid" ] || { echo "screenshot-windows: the program showed no window" >&2; exit 1; }
shoot_when_still "$wid" "$out"
echo "screenshot-windows: wrote $out ($(identify -format '%w x %h' "$out"))"
