#!/usr/bin/env bash
# The size of the stripped Windows program beside a plain Qt Widgets program (bench/baseline: a
# window with as many controls and nothing else) built with the same static Qt, toolchain and
# options: what the program itself adds to Qt.
# Usage: bench/windows-size.sh          (after scripts/build-windows)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=$root/build-windows/windows/telescope-calc.exe
[ -f "$program" ] || { echo "build the Windows program first: scripts/build-windows" >&2; exit 1; }
qt=$(bash "$root/scripts/windows-qt.sh" | tail -n 1)
build=$root/build-windows/baseline
cmake -S "$root/bench/baseline" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$qt" \
  -C "$root/cmake/HostQt.cmake" >/dev/null
cmake --build "$build" >/dev/null
x86_64-w64-mingw32-strip --strip-all -o "$build/empty-window-stripped.exe" "$build/empty-window.exe"
baseline=$(stat -c %s "$build/empty-window-stripped.exe")
size=$(stat -c %s "$program")
printf 'empty-window.exe   %10d bytes\ntelescope-calc.exe %10d bytes  (%s x)\n' "$baseline" "$size" \
  "$(awk -v a="$size" -v b="$baseline" 'BEGIN { printf "%.3f", a / b }')"
