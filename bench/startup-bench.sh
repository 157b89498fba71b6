#!/usr/bin/env bash
# Start-up time, resident memory and idle cost of the program, beside a plain Qt Widgets window with
# as many controls (bench/baseline), both on a private headless X display.
#   start-up: from the launch until the X server reports the window mapped (MapNotify, seen by xev)
#   memory:   VmRSS one second after the window is mapped
#   idle:     processor time (utime + stime, all threads) and context switches (all threads) over
#             5 seconds in which nothing happens
# Usage: bench/startup-bench.sh [BUILD_DIR] [RUNS]     (default: ./build, 10 runs)
# Needs: xvfb, x11-utils (xev), cmake and the Qt development files.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-10}
idle_seconds=5
program=$build/app/telescope-calc
baseline_build=$build/bench-baseline
baseline=$baseline_build/empty-window

[ -x "$program" ] || { echo "startup-bench: build the program first: $program" >&2; exit 1; }
cmake -S "$root/bench/baseline" -B "$baseline_build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$baseline_build" >/dev/null

work=$(mktemp -d)
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb
unset QT_FONT_DPI QT_SCALE_FACTOR

ticks=$(getconf CLK_TCK)

# Processor time of every thread of a process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Context switches of every thread of a process, voluntary and not.
context_switches() {
  cat /proc/"$1"/task/*/status | awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n }'
}
rss_kib() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }

# One launch: prints "startup_ms rss_kib idle_cpu_ms idle_context_switches".
measure() {
  local mapped="$work/mapped"
  : >"$mapped"
  stdbuf -oL xev -root -event substructure >"$work/events" &
  local watcher=$!
  sleep 0.3 # xev has selected its events
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 &
  local pid=$!
  local end=""
  for _ in $(seq 2000); do
    if grep -q '^MapNotify' "$work/events"; then end=$EPOCHREALTIME; break; fi
    sleep 0.002
  done
  kill "$watcher"
  wait "$watcher" 2>/dev/null || true
  [ -n "$end" ] || { echo "startup-bench: no window was mapped by $1" >&2; kill "$pid"; return 1; }
  sleep 1
  local rss cpu0 ctx0 cpu1 ctx1
  rss=$(rss_kib "$pid")
  cpu0=$(cpu_ticks "$pid"); ctx0=$(context_switches "$pid")
  sleep "$idle_seconds"
  cpu1=$(cpu_ticks "$pid"); ctx1=$(context_switches "$pid")
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v s="$start" -v e="$end" -v r="$rss" -v c=$((cpu1 - cpu0)) -v t="$ticks" -v x=$((ctx1 - ctx0)) \
    'BEGIN { printf "%.1f %d %.0f %d\n", (e - s) * 1000, r, c * 1000 / t, x }'
}

# Median of a column of numbers.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

warm() { # a first launch fills the file cache; not counted
  "$@" >/dev/null 2>&1 &
  local pid=$!; sleep 2; kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
}

summary() {
  local name=$1 results="$work/$1.txt"
  printf '%-16s start-up median %6.1f ms (min %6.1f, max %6.1f)   RSS %6d KiB   idle %d s: CPU %s ms, context switches %s\n' \
    "$name" "$(cut -d' ' -f1 "$results" | median)" \
    "$(cut -d' ' -f1 "$results" | sort -n | head -1)" "$(cut -d' ' -f1 "$results" | sort -n | tail -1)" \
    "$(cut -d' ' -f2 "$results" | median)" "$idle_seconds" \
    "$(cut -d' ' -f3 "$results" | sort -n | tail -1)" "$(cut -d' ' -f4 "$results" | sort -n | tail -1)"
}

# The two programs take turns, so that whatever else the machine is doing weighs on both alike.
warm "$baseline"
warm "$program"
: >"$work/empty-window.txt"
: >"$work/telescope-calc.txt"
for _ in $(seq "$runs"); do
  measure "$baseline" >>"$work/empty-window.txt"
  measure "$program" >>"$work/telescope-calc.txt"
done
echo "runs: $runs each, taking turns; idle figures are the largest of all runs"
summary empty-window
summary telescope-calc
