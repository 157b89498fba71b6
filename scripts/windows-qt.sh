#!/usr/bin/env bash
# Builds the static Qt for 64-bit Windows that the Windows program links, from Debian's own qt6-base
# source package (with Debian's patches), and caches it outside the build tree, keyed by the source version and the options
# below: only the first run on a machine pays for it (over half an hour on two cores).
# Prints the installed prefix on standard output as its last line.
#   TELESCOPE_QT_CACHE  where built Qts are kept (default ~/.cache/telescope-calc)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
cache=${TELESCOPE_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/telescope-calc}
toolchain=$root/cmake/mingw-w64-x86_64.cmake

# Only what the program and its tests use: Core, Gui, Widgets, Test and the Windows platform plugin.
# Tablet input and Direct2D need the wintab headers, which Debian's source leaves out. Qt 6.4's
# Windows plugin does not build with OpenGL off unless dynamic OpenGL is off too, and does not link
# with Direct2D off unless DirectWrite 3 is off too (the GDI font database serves instead).
options=(
  -DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DFEATURE_static_runtime=ON
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
  -DFEATURE_freetype=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
  -DFEATURE_style_windowsvista=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_png=OFF -DFEATURE_system_doubleconversion=OFF
  # Parts of Core, Gui and Widgets that nothing in the program or its tests links or calls; leaving
  # them out takes about a tenth off the build. Whatever depends on one of them goes with it.
  -DFEATURE_graphicsview=OFF -DFEATURE_graphicseffect=OFF -DFEATURE_mdiarea=OFF -DFEATURE_dockwidget=OFF
  -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_colordialog=OFF
  -DFEATURE_fontdialog=OFF -DFEATURE_filedialog=OFF -DFEATURE_fscompleter=OFF -DFEATURE_wizard=OFF
  -DFEATURE_inputdialog=OFF -DFEATURE_errormessage=OFF -DFEATURE_progressdialog=OFF
  -DFEATURE_undoview=OFF -DFEATURE_keysequenceedit=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF
  -DFEATURE_splashscreen=OFF -DFEATURE_columnview=OFF -DFEATURE_treewidget=OFF
  -DFEATURE_tablewidget=OFF -DFEATURE_listwidget=OFF -DFEATURE_datawidgetmapper=OFF
  -DFEATURE_fontcombobox=OFF -DFEATURE_commandlinkbutton=OFF -DFEATURE_toolbox=OFF
  -DFEATURE_syntaxhighlighter=OFF -DFEATURE_scroller=OFF -DFEATURE_gestures=OFF
  -DFEATURE_style_fusion=OFF
  -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_movie=OFF -DFEATURE_picture=OFF -DFEATURE_sessionmanager=OFF -DFEATURE_systemtrayicon=OFF
  -DFEATURE_undocommand=OFF -DFEATURE_undostack=OFF -DFEATURE_undogroup=OFF
  -DFEATURE_filesystemmodel=OFF -DFEATURE_filesystemwatcher=OFF
  -DFEATURE_timezone=OFF -DFEATURE_mimetype=OFF -DFEATURE_sharedmemory=OFF -DFEATURE_systemsemaphore=OFF
  -DFEATURE_jalalicalendar=OFF -DFEATURE_hijricalendar=OFF -DFEATURE_islamiccivilcalendar=OFF
)

# Debian's host Qt supplies moc, uic and rcc, and must be the same version as the source.
bash "$root/scripts/install-deps.sh" g++-mingw-w64-x86-64-posix ninja-build xz-utils >&2
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
key=$(printf '%s\n' "$host_version" "${options[@]}" | cat - "$toolchain" | sha256sum | cut -c1-12)
prefix=$cache/qt-${host_version%%+*}-mingw-static-$key
# One build of a key at a time: a second run waits here for the first, then finds its Qt complete
# (or, when the first failed, starts afresh), instead of deleting the first one's work.
mkdir -p "$cache"
exec 9>"$cache/lock-$key"
if ! flock -n 9; then
  echo "windows-qt: another run is building this Qt; waiting for it" >&2
  flock 9
fi
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$cache/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/sources" "$work/lists/partial"
echo "windows-qt: building Qt $host_version for Windows into $prefix (first run on this machine)" >&2

# The machine's own Debian sources, as deb-src, in a folder of our own: the machine's apt setup stays
# as it is. apt reads the files named *.sources (deb822) and *.list (one line a source) and no
# others, so neither does this.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed -n '/^Types:/!p; /^Types:/s/.*/Types: deb-src/p' "$f" >"$work/sources/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]\+\(.*\)/deb-src \1/p' "$f" >"$work/sources/list-$(basename "$f")"
done
apt_private=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/sources"
             -o Dir::State::Lists="$work/lists" -o APT::Sandbox::User=root)
apt-get "${apt_private[@]}" update -q >&2
(cd "$work" && apt-get "${apt_private[@]}" source --download-only "qt6-base=$host_version" >&2)
(cd "$work" && dpkg-source -x qt6-base_*.dsc src >&2)

cmake -S "$work/src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" -C "$root/cmake/HostQt.cmake" \
  "${options[@]}" >"$work/configure.log" 2>&1 ||
  { tail -n 40 "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 ||
  { grep -B2 -A20 'FAILED' "$work/build.log" | head -n 80 >&2; exit 1; }
cmake --install "$work/build" >"$work/install.log" 2>&1
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
