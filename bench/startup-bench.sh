#!/usr/bin/env bash
# Start-up time, resident memory and idle cost of the program, beside a plain Qt Widgets window of the
# same size with as many controls (bench/baseline), both on a private headless X display.
#   mapped:      from the launch until the X server reports the window mapped (MapNotify)
#   first paint: from the launch until the window first shows the picture it settles on (its pixels
#                sampled every 2 ms by bench/baseline/StartupProbe.cpp)
#   memory:      VmRSS once the window has settled (1.5 s after it is mapped)
#   idle:        processor time (utime + stime, all threads) and context switches (all threads) over
#                IDLE_SECONDS in which nothing happens
# Usage: bench/startup-bench.sh [BUILD_DIR] [RUNS] [IDLE_SECONDS]   (default: ./build, 10 runs, 5 s)
# Needs: xvfb, libx11-dev, cmake and the Qt development files.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-10}
idle_seconds=${3:-5}
program=$build/app/telescope-calc
baseline_build=$build/bench-baseline
baseline=$baseline_build/empty-window
probe=$baseline_build/startup-probe
settle_ms=1500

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

# One launch: prints "mapped_ms painted_ms rss_kib idle_cpu_ms idle_context_switches".
measure() {
  local out=$work/probe
  : >"$out"
  "$probe" "$settle_ms" "$@" >"$out" 2>/dev/null &
  local probe_pid=$!
  while [ ! -s "$out" ] && kill -0 "$probe_pid" 2>/dev/null; do sleep 0.05; done
  local pid mapped painted
  read -r pid mapped painted <"$out" || true
  [ -n "$painted" ] || { echo "startup-bench: no window was mapped by $1" >&2; return 1; }
  local rss cpu0 ctx0 cpu1 ctx1
  rss=$(rss_kib "$pid")
  cpu0=$(cpu_ticks "$pid"); ctx0=$(context_switches "$pid")
  sleep "$idle_seconds"
  cpu1=$(cpu_ticks "$pid"); ctx1=$(context_switches "$pid")
  kill -TERM "$pid"
  wait "$probe_pid" 2>/dev/null || true # the probe reaps the program
  awk -v m="$mapped" -v p="$painted" -v r="$rss" -v c=$((cpu1 - cpu0)) -v t="$ticks" -v x=$((ctx1 - ctx0)) \
    'BEGIN { printf "%.1f %.1f %d %.0f %d\n", m, p, r, c * 1000 / t, x }'
}

# Median of a column of numbers.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

warm() { # a first launch fills the file cache; not counted
  "$@" >/dev/null 2>&1 &
  local pid=$!; sleep 2; kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
}

values() { cut -d' ' -f"$2" "$work/$1.txt"; }

summary() {
  local name=$1
  printf '%-16s mapped %6.1f ms (%6.1f .. %6.1f)   first paint %6.1f ms (%6.1f .. %6.1f)   RSS %6d KiB   idle %d s: CPU %s ms, context switches %s\n' \
    "$name" "$(values "$name" 1 | median)" "$(values "$name" 1 | sort -n | head -1)" "$(values "$name" 1 | sort -n | tail -1)" \
    "$(values "$name" 2 | median)" "$(values "$name" 2 | sort -n | head -1)" "$(values "$name" 2 | sort -n | tail -1)" \
    "$(values "$name" 3 | median)" "$idle_seconds" \
    "$(values "$name" 4 | sort -n | tail -1)" "$(values "$name" 5 | sort -n | tail -1)"
}

# The ratio of the program's median to the yardstick's, for one column.
ratio() {
  awk -v a="$(values telescope-calc "$1" | median)" -v b="$(values empty-window "$1" | median)" \
    'BEGIN { printf "%.3f", a / b }'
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
echo "runs: $runs each, taking turns; medians (min .. max); idle figures are the largest of all runs"
summary empty-window
summary telescope-calc
echo "telescope-calc / empty-window: mapped $(ratio 1) x, first paint $(ratio 2) x, RSS $(ratio 3) x"
