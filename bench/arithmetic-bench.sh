#!/usr/bin/env bash
# The two implementations of the extended arithmetic side by side: one whole calculation
# (Button1Click on in-memory fields) and number text both ways (TextToNumber, NumberToText at the
# calculation's two forms, and far from 1), each run over the x87 core and over the software one
# (bench_telescope_x87 and _software, bench_numbertext_x87 and _software, which the default build
# makes), with the software's time as a multiple of the x87's; then the operations themselves
# (bench_arithmetic). The median of REPETITIONS runs of
# each benchmark (one run when it is 1), each run at least MIN_TIME seconds. A benchmark, not a test: it fails on nothing.
# Usage: bench/arithmetic-bench.sh [BUILD_DIR]     (default: ./build; REPETITIONS=5, MIN_TIME=0.2)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
repetitions=${REPETITIONS:-5}
min_time=${MIN_TIME:-0.2}

# Median CPU time in ns of each benchmark of PROGRAM matching FILTER: "name[:label] time" lines.
medians() {
    local program=$build/bench/$1
    [ -x "$program" ] || { echo "arithmetic-bench: build it first: $program" >&2; exit 1; }
    "$program" --benchmark_format=csv --benchmark_filter="$2" --benchmark_min_time="$min_time" \
        --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true 2>/dev/null |
        awk -F, -v single="$((repetitions < 2))" '
        $5 == "ns" && ($1 ~ /_median"$/ || (single && $1 !~ /_(mean|stddev|cv)"$/)) {
            name = $1; gsub(/"|_median/, "", name); label = $8; gsub(/"/, "", label)
            print name (label == "" ? "" : ":" label), $4 }'
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
calculation='BM_Button1Click'
text='BM_TextToNumber|BM_NumberToText'
for implementation in x87 software; do
    medians "bench_telescope_$implementation" "$calculation" >"$work/$implementation"
    medians "bench_numbertext_$implementation" "$text" >>"$work/$implementation"
done

printf '%-50s %10s %14s %13s\n' benchmark 'x87 (ns)' 'software (ns)' software/x87
awk 'NR == FNR { x87[$1] = $2; next }
     $1 in x87 { printf "%-50s %10.0f %14.0f %12.2fx\n", $1, x87[$1], $2, $2 / x87[$1] }' \
    "$work/x87" "$work/software"

# The operations: "Add/x87", "Add/software", "Log10/x87/0", "Log10/software/0"...
medians bench_arithmetic '.' >"$work/operations"
awk '{ split($1, part, "/"); key = part[1] (3 in part ? "/" part[3] : "")
       if (part[2] == "x87") x87[key] = $2; else software[key] = $2; order[++n] = key }
     END { for (i = 1; i <= n; ++i) { key = order[i]
             if ((key in x87) && (key in software) && !(key in shown)) {
                 shown[key] = 1
                 printf "%-50s %10.1f %14.1f %12.2fx\n", key, x87[key], software[key], software[key] / x87[key] } } }' \
    "$work/operations"
