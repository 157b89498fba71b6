# Shared by scripts/run and scripts/test: install what is missing, then configure and build. Every
# build is a preset of CMakePresets.json (default, asan, fuzz), each in its own folder, so that
#   cmake --preset asan && cmake --build --preset asan && ctest --preset asan
# by hand is what these scripts run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
jobs=$(nproc 2>/dev/null || echo 2)

bash "$root/scripts/install-deps.sh"
(cd "$root" && cmake --preset default >/dev/null && cmake --build --preset default --parallel "$jobs")

# The sanitizer build: the core, widget and application tests again under AddressSanitizer (leaks
# included) and UndefinedBehaviorSanitizer, any finding fatal. Only those test programs are built.
# The long exactness runs do a fraction of their cases here; the normal build does them all.
sanitizer_tests() {
    (cd "$root" && cmake --preset asan >/dev/null && cmake --build --preset asan --parallel "$jobs" &&
        ctest --preset asan --parallel "$jobs")
}

# The fuzz build with clang's libFuzzer, then each target for a bounded time, from the committed
# seeds; new inputs collect in the build folder, and a failing input is kept there as an artifact.
fuzz_runs() {
    local seconds=$1
    local dir=$root/build-fuzz
    local targets=(text_to_number number_to_text masked_field)
    (cd "$root" && cmake --preset fuzz >/dev/null && cmake --build --preset fuzz --parallel "$jobs")
    mkdir -p "$dir/artifacts"
    local target log
    for target in "${targets[@]}"; do
        mkdir -p "$dir/corpus/$target"
        log=$dir/fuzz_$target.log
        if ! QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp \
            "$dir/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
            -artifact_prefix="$dir/artifacts/$target-" \
            "$dir/corpus/$target" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
            grep -v '^#[0-9]' "$log" | tail -n 60 >&2
            echo "fuzz_$target failed; the input is in $dir/artifacts" >&2
            return 1
        fi
        echo "fuzz_$target: $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") executions in ${seconds} s"
    done
}
