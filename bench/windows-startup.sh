#!/usr/bin/env bash
# Start-up of the Windows program under Wine beside the reference window of bench/windows-size.sh
# (bench/baseline, built with the same static Qt, toolchain and options), both on a private headless
# X display, in one Wine prefix whose server stays up: from the launch until the X server reports
# the program's window mapped (MapNotify, seen by xev). The two take turns, so that whatever else the
# machine is doing weighs on both alike.
# Usage: bench/windows-startup.sh [RUNS]      (after scripts/build-windows; default 10 runs each)
# Needs: xvfb, x11-utils (xev), Wine.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-10}
build=$root/build-windows
program=$build/windows/telescope-calc.exe
baseline=$build/baseline/empty-window.exe
[ -f "$program" ] || { echo "build the Windows program first: scripts/build-windows" >&2; exit 1; }
# Builds the reference window (and says how large both programs are).
"$root/bench/windows-size.sh"

source "$root/scripts/private-display.sh"
work=$(mktemp -d)
cleanup() {
  "$build/wine-prefix" --end 2>/dev/null || true
  stop_private_display
  rm -rf "$work"
}
trap cleanup EXIT
start_private_display
"$build/wine-prefix"

# One launch: prints the milliseconds from the launch until a window of the program was mapped.
measure() {
  stdbuf -oL xev -root -event substructure >"$work/events" &
  local watcher=$!
  sleep 0.3 # xev has selected its events
  local start=$EPOCHREALTIME
  "$build/wine-run" "$1" >/dev/null 2>&1 &
  local pid=$!
  local end=""
  for _ in $(seq 5000); do
    if grep -q '^MapNotify' "$work/events"; then end=$EPOCHREALTIME; break; fi
    sleep 0.002
  done
  kill "$watcher"
  wait "$watcher" 2>/dev/null || true
  [ -n "$end" ] || { echo "windows-startup: no window was mapped by $1" >&2; kill "$pid"; return 1; }
  # Ended before the next launch, so that no window of it is left to be seen.
  "$build/wine-run" taskkill /f /im "$(basename "$1")" >/dev/null 2>&1 || true
  wait "$pid" 2>/dev/null || true
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f\n", (e - s) * 1000 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# A first launch of each fills the file cache and Wine's own caches; not counted.
measure "$baseline" >/dev/null
measure "$program" >/dev/null
: >"$work/empty-window.txt"
: >"$work/telescope-calc.txt"
for _ in $(seq "$runs"); do
  measure "$baseline" >>"$work/empty-window.txt"
  measure "$program" >>"$work/telescope-calc.txt"
done
base=$(median <"$work/empty-window.txt")
ours=$(median <"$work/telescope-calc.txt")
echo "runs: $runs each, taking turns"
printf 'empty-window.exe    start-up median %7.1f ms  (all: %s)\n' "$base" "$(sort -n "$work/empty-window.txt" | tr '\n' ' ')"
printf 'telescope-calc.exe  start-up median %7.1f ms  (all: %s)\n' "$ours" "$(sort -n "$work/telescope-calc.txt" | tr '\n' ' ')"
awk -v a="$ours" -v b="$base" 'BEGIN { printf "ratio %.3f\n", a / b }'
