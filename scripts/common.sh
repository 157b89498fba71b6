# Functions shared by the scripts that build: sourcing this file runs nothing. Every build is a
# preset of CMakePresets.json (release, default, software, asan, fuzz, fuzz-software, web,
# linux-arm64, linux-armhf, linux-i386), each in its own folder, so that
#   cmake --preset asan && cmake --build --preset asan && ctest --preset asan
# by hand is what these scripts run.

# The checkout this file belongs to (source this file by its absolute path: the callers do).
project_root() {
    (cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
}

# How many jobs a build or a test run takes at once: one per processor.
build_jobs() {
    nproc 2>/dev/null || echo 2
}

# Configures and builds the configure and build presets named PRESET.
build_preset() {
    local preset=$1
    (cd "$(project_root)" && cmake --preset "$preset" >/dev/null &&
        cmake --build --preset "$preset" --parallel "$(build_jobs)")
}

# Runs the test preset named PRESET.
test_preset() {
    (cd "$(project_root)" && ctest --preset "$1" --parallel "$(build_jobs)")
}

# The sanitizer build: the core, widget and application tests again under AddressSanitizer (leaks
# included) and UndefinedBehaviorSanitizer, any finding fatal. Only those test programs are built.
# The long exactness runs do a fraction of their cases here; the normal build does them all.
sanitizer_tests() {
    build_preset asan && test_preset asan
}

# The memory soak of the default build (bench/bench_soak): the blocks of memory the program holds,
# counted by its own operator new and delete, before and after 100,000 calculations, printed as
# counters, and a failure when any block allocated meanwhile is still held at the end, or when the
# count could not be taken. After the soak's warm-up a sound run holds exactly as many blocks at its
# end as at its start, run after run; one block leaked by each of the 5 % of the calculations that
# succeed leaves some 5,000 behind.
soak_check() {
    local build
    build=$(project_root)/build
    local soak=$build/bench/bench_soak figures=$build/bench/soak.json
    if [ ! -x "$soak" ]; then
        echo "soak: $soak was not built (Google Benchmark missing?)" >&2
        return 1
    fi
    "$soak" --benchmark_counters_tabular=true --benchmark_out="$figures" --benchmark_out_format=json ||
        return 1
    local growth
    growth=$(sed -n 's/.*"live_blocks_growth": *\([-+.0-9eE]*\).*/\1/p' "$figures")
    if [ -z "$growth" ]; then
        echo "soak: no count of live blocks in $figures: the measure could not be taken" >&2
        return 1
    fi
    if ! awk -v growth="$growth" 'BEGIN { exit !(growth + 0 <= 0) }'; then
        echo "soak: $(awk -v g="$growth" 'BEGIN { print g + 0 }') more blocks were held after the run than before it: a leak" >&2
        return 1
    fi
    echo "soak: the blocks held grew by $(awk -v g="$growth" 'BEGIN { print g + 0 }') over the run"
}

# Each benchmark script once, briefly and with no figure judged, so that a benchmark that no longer
# builds or runs fails the run the day it breaks. bench_scripts_once linux: the start-up benchmark of
# the default build (one launch of each program, one second idle) and the two arithmetics side by side
# (one short run of each benchmark); bench_scripts_once windows: the
# Windows start-up benchmark, which builds the reference program and compares the sizes first (after
# scripts/build-windows).
bench_scripts_once() {
    local root
    root=$(project_root)
    case $1 in
    linux)
        bash "$root/scripts/install-deps.sh" libx11-dev libxext-dev &&
            "$root/bench/startup-bench.sh" "$root/build" 1 1 &&
            REPETITIONS=1 MIN_TIME=0.01 "$root/bench/arithmetic-bench.sh" "$root/build"
        ;;
    windows)
        bash "$root/scripts/install-deps.sh" x11-utils && "$root/bench/windows-startup.sh" 1
        ;;
    esac
}

# The build on the extended arithmetic in software (the software preset), and every test on it.
software_tests() {
    build_preset software && test_preset software
}

# A fuzz build with clang's libFuzzer (PRESET: fuzz, or fuzz-software for the core on the software
# arithmetic), then each of its TARGETS (all four when none is named) for SECONDS, from the
# committed seeds; new inputs collect in the build folder, and a failing input is kept there as an
# artifact.
fuzz_runs() {
    local seconds=$1 preset=${2:-fuzz}
    shift $(($# < 2 ? $# : 2))
    local root
    root=$(project_root)
    local dir=$root/build-$preset
    local targets=("$@")
    [ ${#targets[@]} -gt 0 ] || targets=(text_to_number number_to_text drawing masked_field)
    build_preset "$preset" || return 1
    mkdir -p "$dir/artifacts"
    local target log
    for target in "${targets[@]}"; do
        mkdir -p "$dir/corpus/$target"
        log=$dir/fuzz_$target.log
        if ! QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$root/tests/support/lsan.supp \
            "$dir/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
            -artifact_prefix="$dir/artifacts/$target-" \
            "$dir/corpus/$target" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
            grep -v '^#[0-9]' "$log" | tail -n 60 >&2
            echo "fuzz_$target failed; the input is in $dir/artifacts" >&2
            return 1
        fi
        echo "fuzz_$target ($preset): $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") executions in ${seconds} s"
    done
}

# The web page (the web preset, build-web/site/) in headless Chromium: its browser tests (the page
# itself, then where a new user meets it: before the core has loaded, from a link, without the
# asynchronous clipboard, on a large screen; then its drawing), which hold its texts and its drawing
# to what the default build's native core writes (build/tests/web/page_texts and page_drawing) and its
# accessibility to axe-core, installed from npm by the committed lock file; its offline copy through
# a sequence of builds and uploads (test_offline.py), the site's files (test_site.py) and Lighthouse's
# audits (test_audits.py, npm too, its performance score printed, not judged); then its benchmark once
# (one sample of each figure, none judged), so that it fails the run the day it breaks. Run with
# Debian's Python, whose selenium package the tests use.
web_tests() {
    local root
    root=$(project_root)
    build_preset web || return 1
    (cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error) || return 1
    local test
    for test in test_page test_page_reach; do
        /usr/bin/python3 "$root/tests/web/$test.py" "$root/build-web/site" "$root/build/tests/web/page_texts" \
            "$root/tests/web/node_modules/axe-core/axe.min.js" || return 1
    done
    /usr/bin/python3 "$root/tests/web/test_drawing.py" "$root/build-web/site" "$root/build/tests/web/page_drawing" \
        "$root/tests/web/node_modules/axe-core/axe.min.js" || return 1
    /usr/bin/python3 "$root/tests/web/test_site.py" "$root/build-web/site" || return 1
    /usr/bin/python3 "$root/tests/web/test_offline.py" "$root/build-web/site" || return 1
    /usr/bin/python3 "$root/tests/web/test_audits.py" "$root/build-web/site" \
        "$root/tests/web/node_modules/.bin/lighthouse" || return 1
    SAMPLES=1 /usr/bin/python3 "$root/bench/web-bench.py" "$root/build-web/site"
}

# The Linux builds for other processors (the linux-arm64, linux-armhf and linux-i386 presets): each
# cross-built with Debian's cross compiler against a root of Debian's own packages for it (unpacked
# once a machine by scripts/cross-sysroot.sh into ~/.cache/telescope-calc, nothing installed on
# the host), and every test under qemu-user: the core's whole suite (its long exactness runs on a
# twentieth of their cases), the widget and application tests, and the Debian package, checked
# (lintian among the checks) and its program started to its window.
cross_tests() {
    local root arch
    root=$(project_root)
    bash "$root/scripts/install-deps.sh" g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-i686-linux-gnu \
        qemu-user mmdebstrap libc6-i386 || return 1
    for arch in arm64 armhf i386; do
        build_preset "linux-$arch" && test_preset "linux-$arch" || return 1
    done
}
