#!/usr/bin/env bash
# Installs, through apt-get, the Debian 12 packages that building and running the program need and,
# unless --program-only comes first, those that its tests, benchmarks, fuzz targets and package
# checks need too; any further arguments name more packages. Quick when everything is already
# there: apt is only asked for the packages that are missing.
# Usage: scripts/install-deps.sh [--program-only] [PACKAGE...]
set -euo pipefail

# The compilers, CMake and Qt 6; Tahoma (fonts-wine) and fontconfig for the window's captions.
packages=(build-essential cmake qt6-base-dev qt6-base-dev-tools libgl-dev fonts-wine fontconfig)
tests=true
if [ "${1-}" = --program-only ]; then
  tests=false
  shift
else
  packages+=(
    pkg-config qt6-qpa-plugins
    libbenchmark-dev
    libmpfr-dev
    # An X server for the tests that start one, and the X library of the clipboard test's reader.
    xvfb xauth libxcb1-dev
    clang libclang-rt-14-dev
    dpkg-dev file appstream desktop-file-utils lintian xdotool
    # The drawing's label widths generated again from the font, held to the committed table.
    python3-fonttools
    locales
    # The web page and its browser tests: the core to WebAssembly, the page's script minified, a
    # headless browser driven from Debian's Python, and npm for axe-core.
    emscripten terser chromium chromium-driver python3-selenium
  )
  # npm ships inside another packaging of Node.js where there is one; Debian's own would conflict.
  command -v npm >/dev/null || packages+=(npm)
fi
# Scripts that need more (scripts/make-icons.sh, scripts/screenshot.sh) name it as arguments.
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi

if [ ${#missing[@]} -gt 0 ]; then
  [ ${#sudo[@]} -eq 0 ] || command -v sudo >/dev/null ||
    { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  echo "install-deps: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# A Russian locale, whose decimal separator is a comma: the tests read it as a user's setting would be.
if $tests && ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
  echo "install-deps: generating the locale ru_RU.UTF-8" >&2
  "${sudo[@]}" localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi
