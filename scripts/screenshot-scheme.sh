#!/usr/bin/env bash
# Takes the README's picture of the window «Схема телескопа»: the real program on a private headless
# X display, after one calculation (Enter, on the inputs the window opens with), the window opened
# from the keyboard as a user does (Shift+F10 on «Рассчитать», Down, Down, Enter). There is no window
# manager, so the picture is the window's inside, without a frame.
# Usage: scripts/screenshot-scheme.sh [OUT.png]        (default: docs/scheme-window.png)
# QT_FONT_DPI=120 lays both windows out for a screen of 120 pixels per inch. The program is the one
# scripts/run starts (the release preset, built here when needed); PROGRAM=... shoots another.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/common.sh"
root=$(project_root)
out=${1:-$root/docs/scheme-window.png}
bash "$root/scripts/install-deps.sh" --program-only xvfb xauth xdotool imagemagick
if [ -z "${PROGRAM:-}" ]; then
  build_preset release >/dev/null
  PROGRAM=$root/build-release/app/telescope-calc
fi

source "$root/scripts/private-display.sh"
show_linux_program screenshot-scheme
sleep 0.5
xdotool windowfocus --sync "$wid"
for key in Return shift+F10 Down Down Return; do
  xdotool key "$key"
  sleep 0.3
done
scheme=$(timeout 20 xdotool search --sync --onlyvisible --name '^Схема телескопа$' | head -n1)
[ -n "$scheme" ] || { echo "screenshot-scheme: the scheme window did not open" >&2; exit 1; }
sleep 0.5
write_window "$scheme" "$out"
echo "screenshot-scheme: wrote $out ($(identify -format '%w x %h' "$out"))"
