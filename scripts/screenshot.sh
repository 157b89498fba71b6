#!/usr/bin/env bash
# Takes the README's screenshot: the real program on a private headless X display, after one
# calculation (Enter, on the inputs the window opens with). There is no window manager, so the
# picture is the window's inside, without a frame.
# Usage: scripts/screenshot.sh [OUT.png]        (default: docs/screenshot.png)
# The program is the one scripts/run starts (the release preset, built here when needed);
# PROGRAM=/usr/bin/telescope-calc shoots an installed program instead; RUNNER names what starts it
# (RUNNER=build-linux-arm64/run-on-target: a program for another processor, under qemu-user).
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/common.sh"
root=$(project_root)
out=${1:-$root/docs/screenshot.png}
bash "$root/scripts/install-deps.sh" --program-only xvfb xauth xdotool imagemagick
if [ -z "${PROGRAM:-}" ]; then
  build_preset release >/dev/null
  PROGRAM=$root/build-release/app/telescope-calc
fi

source "$root/scripts/private-display.sh"
app=""
cleanup() {
  # The program goes first, so that it does not see its display vanish.
  if [ -n "$app" ]; then kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; fi
  stop_private_display
}
trap cleanup EXIT
start_private_display
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8

${RUNNER:-} "$PROGRAM" &
app=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" | head -n1)
[ -n "$wid" ] || { echo "screenshot: the program showed no window" >&2; exit 1; }
shoot_when_still "$wid" "$out"
echo "screenshot: wrote $out ($(identify -format '%w x %h' "$out"))"
