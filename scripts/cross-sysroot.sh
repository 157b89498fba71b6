#!/usr/bin/env bash
# Unpacks a root of Debian's own packages for another processor (arm64, armhf, i386) that a cross
# build compiles and links against and that qemu-user runs its programs in: Qt's development files,
# the C and C++ libraries and Tahoma, of the target, with their dependencies. Nothing is installed
# on the host and no maintainer script runs (mmdebstrap's extract variant): the host's own packages
# stay as they are. The root is cached outside the build tree, keyed by the architecture, the
# package list, the host's Debian sources and this script, so only the first run on a machine fetches it.
# Prints the root's path on standard output as its last line.
#   TELESCOPE_SYSROOT_CACHE  where the roots are kept (default ~/.cache/telescope-calc)
# Usage: scripts/cross-sysroot.sh ARCH
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
arch=${1:?usage: cross-sysroot.sh ARCH}
cache=${TELESCOPE_SYSROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/telescope-calc}

# What the program and its tests link (Qt, and the C and C++ libraries that the cross compiler's
# own lack Qt's view of), and what they read when they run (Tahoma and fontconfig's settings).
packages=(libc6-dev libstdc++-12-dev qt6-base-dev fonts-wine fontconfig-config)

bash "$root/scripts/install-deps.sh" mmdebstrap >&2
# The same Debian archive the host installs from: its Debian sources, as apt itself lists them.
mapfile -t sources < <(apt-get indextargets --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT)' \
    'Identifier: Packages' 'Origin: Debian' | sort -u)
if [ ${#sources[@]} -eq 0 ]; then
    echo "cross-sysroot: apt lists no Debian source on this host (apt-get update first?)" >&2
    exit 1
fi
key=$(printf '%s\n' "$arch" "${packages[@]}" "${sources[@]}" | cat - "${BASH_SOURCE[0]}" | sha256sum | cut -c1-12)
# The root's path stays the same when its key changes (the builds configured with it keep working
# once configured again); the key inside says what it was unpacked from.
sysroot=$cache/sysroot-$arch

mkdir -p "$cache"
# One unpacking at a time: a second run waits for the first, then finds its root complete.
exec 9>"$cache/lock-sysroot-$arch"
flock 9
if [ "$(cat "$sysroot/.key" 2>/dev/null)" != "$key" ]; then
    echo "cross-sysroot: unpacking Debian's $arch packages into $sysroot" >&2
    # A mirror that stops answering halfway is given up on and asked again, rather than waited for.
    for attempt in 1 2 3; do
        rm -rf "$sysroot.new"
        if timeout 900 mmdebstrap --quiet --variant=extract --architectures="$arch" \
            --include="$(IFS=,; echo "${packages[*]}")" \
            --aptopt='Acquire::Retries "3"' --aptopt='Acquire::http::Timeout "60"' \
            bookworm "$sysroot.new" "${sources[@]}" >&2; then
            break
        fi
        [ "$attempt" -lt 3 ] || { echo "cross-sysroot: could not unpack Debian's $arch packages" >&2; exit 1; }
        echo "cross-sysroot: unpacking failed; trying again" >&2
    done
    # Debian points some development links at absolute paths (libm.so -> /lib/.../libm.so.6),
    # which would lead the cross linker out of the root into the host's: made relative.
    find "$sysroot.new" -type l -lname '/*' -print0 |
        while IFS= read -r -d '' link; do
            target=$(readlink "$link")
            ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot.new$target")" "$link"
        done
    # What fontconfig-config's maintainer script would set up on the target, by Debian's default
    # answers: slight hinting and no bitmap fonts. Without it the captions would be drawn, and
    # measured, unlike on any installed Debian.
    for conf in 10-hinting-slight.conf 70-no-bitmaps.conf; do
        ln -sfn "../../../usr/share/fontconfig/conf.avail/$conf" "$sysroot.new/etc/fonts/conf.d/$conf"
    done
    echo "$key" >"$sysroot.new/.key"
    rm -rf "$sysroot"
    mv "$sysroot.new" "$sysroot"
fi
echo "$sysroot"
