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
show_linux_program screenshot
shoot_when_still "$wid" "$out"
echo "screenshot: wrote $out ($(identify -format '%w x %h' "$out"))"
