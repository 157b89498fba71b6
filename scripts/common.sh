# Shared by scripts/run and scripts/test: install what is missing, then configure and build.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=$(nproc 2>/dev/null || echo 2)

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$jobs"

# The sanitizer build: the tests of the given labels again under AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer, any finding fatal. Only the test programs of the given labels are
# built. The long exactness runs do a fraction of their cases here; the normal build does them all.
sanitizer_tests() {
    local labels=$1
    local dir=${ASAN_BUILD_DIR:-$root/build-asan}
    local flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    # GCC 12 reports -Wmaybe-uninitialized false positives in the standard library under ASan.
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS="$flags -Wno-maybe-uninitialized" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
    local targets
    targets=$(ctest --test-dir "$dir" -N -L "$labels" | sed -n 's/^ *Test *#[0-9]*: *//p')
    # shellcheck disable=SC2086 # one target per word
    cmake --build "$dir" --parallel "$jobs" --target $targets
    ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp \
    TELESCOPE_TEST_FRACTION=0.05 \
        ctest --test-dir "$dir" -L "$labels" --output-on-failure --parallel "$jobs"
}

# The fuzz build with clang's libFuzzer, then each target for a bounded time, from the committed
# seeds; new inputs collect in the build folder, and a failing input is kept there as an artifact.
fuzz_runs() {
    local seconds=$1
    local dir=${FUZZ_BUILD_DIR:-$root/build-fuzz}
    local flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
    local targets=(text_to_number number_to_text masked_field)
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DTELESCOPE_FUZZ=ON -DBUILD_TESTING=OFF \
        -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
    cmake --build "$dir" --parallel "$jobs" --target "${targets[@]/#/fuzz_}"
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
