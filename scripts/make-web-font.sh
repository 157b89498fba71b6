#!/usr/bin/env bash
# Makes the web page's font: the window's Tahoma (Wine's free Tahoma, from fonts-wine, under the
# LGPL 2.1 or later; the window registers the same file on Linux) cut down to the characters the
# page shows (Basic Latin, the Russian alphabet, a few signs of the workings and the drawing) as WOFF2. A browser
# with a Tahoma of its own uses that instead; the others fetch this, so that every caption fits the
# place the window gives it. The generated file is committed; the build never runs this.
# Installs what it needs: fonts-wine, python3-fonttools, python3-brotli.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/install-deps.sh" --program-only fonts-wine python3-fonttools python3-brotli

# Basic Latin, the no-break space, « », the degree sign (the drawing's field of view), ², ·, the
# Russian alphabet with Ё and ё, dashes, the ellipsis. The drawing's labels use no other: the core
# places them by this font's widths and writes minutes of arc with the apostrophe, the font having
# no prime.
characters="U+0020-007E,U+00A0,U+00AB,U+00B0,U+00B2,U+00B7,U+00BB,U+0401,U+0410-044F,U+0451,U+2013,U+2014,U+2026"
/usr/bin/python3 -m fontTools.subset /usr/share/wine/fonts/tahoma.ttf --unicodes="$characters" \
    --flavor=woff2 --output-file="$root/data/fonts/tahoma-page.woff2" 2>/dev/null
ls -l "$root/data/fonts/tahoma-page.woff2"
