#!/usr/bin/env bash
# The program as the Debian package installs it starts, shows its window and ends with exit code 0
# when asked to (SIGTERM, as at the end of a desktop session). The package is unpacked into a
# temporary root, not installed; a package for another processor runs there through the build's
# run-on-target wrapper (qemu-user, or natively for i386), which takes Qt from the target's root. The window is looked for on
# a private Xvfb display, where it is really mapped: the program has set up its handling of SIGTERM
# before it shows it.
# Usage: tst_package_start.sh PACKAGE_DIR TITLE [RUN_ON_TARGET]
set -euo pipefail
package_dir=$1
title=$2
runner=${3:-}

debs=("$package_dir"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: expected one package in $package_dir" >&2; exit 1; }
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb="" program=""
cleanup() {
    [ -z "$program" ] || kill -KILL "$program" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

dpkg-deb --extract "${debs[0]}" "$work/root"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The wrapper replaces itself with the program: the process id is the program's.
$runner "$work/root/usr/bin/telescope-calc" >"$work/out" 2>"$work/err" &
program=$!
started=$SECONDS
window=$(timeout 120 xdotool search --sync --onlyvisible --pid "$program" 2>/dev/null | head -n1 || true)
if [ -z "$window" ]; then
    echo "FAIL: the program showed no window in 120 s; it wrote:" >&2
    cat "$work/err" >&2
    exit 1
fi
shown=$(xdotool getwindowname "$window")
echo "window \"$shown\" shown after $((SECONDS - started)) s"
[ "$shown" = "$title" ] || { echo "FAIL: the window's title is not \"$title\"" >&2; exit 1; }

kill -TERM "$program"
code=0
wait "$program" || code=$?
program=""
if [ "$code" -ne 0 ]; then
    echo "FAIL: the program ended with exit code $code after SIGTERM; it wrote:" >&2
    cat "$work/err" >&2
    exit 1
fi
echo "PASS: exit code 0"
