#!/usr/bin/env bash
# The Windows Installer package under Wine, as an administrator deploys it: a silent install puts the
# program under Program Files and its entry in the Start menu, and lists it among the installed
# programs with its name, version and publisher; a newer version installs over it and leaves one
# copy; a silent uninstall removes all of it. Runs in a Wine prefix of its own.
# Usage: tst_windows_package.sh WINE PREFIX MSI NEWER_MSI EXE VERSION NEWER_VERSION
set -uo pipefail
wine=$1 prefix=$2 msi=$3 newer_msi=$4 exe=$5 version=$6 newer_version=$7

export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
program_dir="$prefix/drive_c/Program Files/Telescope Calculator"
# The entry belongs in the common Start menu (the package installs for every user); Wine's msiexec
# puts it in the installing user's.
shortcuts() { find "$prefix/drive_c" -path '*/Start Menu/Programs/Расчет параметров телескопа.lnk' | wc -l; }
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
failures=0

check() { # description, command...
  local what=$1
  shift
  if "$@"; then
    echo "PASS   : $what"
  else
    echo "FAIL!  : $what"
    failures=$((failures + 1))
  fi
}

# The entries of the installed-programs list that name this program, one line per value.
listed() {
  "$wine" reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' |
    awk '/^HKEY_/ { key = $0 } /DisplayName.*Telescope Calculator/ { print key }' | sort -u
}
listed_value() { # name: the value of the one listed entry
  local key
  key=$(listed)
  "$wine" reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}

rm -rf "$prefix"
"$wine" wineboot --init >/dev/null 2>&1

check "silent install of $(basename "$msi")" "$wine" msiexec /i "$msi" /qn
check "the program under Program Files is the built one" cmp -s "$exe" "$program_dir/telescope-calc.exe"
check "the Start-menu entry, under its Russian title" test "$(shortcuts)" -eq 1
check "one entry among the installed programs" test "$(listed | wc -l)" -eq 1
check "listed with its version" test "$(listed_value DisplayVersion)" = "$version"
check "listed with its publisher" test "$(listed_value Publisher)" = "Telescope Calculator developers"

check "silent install of the newer $(basename "$newer_msi") over it" "$wine" msiexec /i "$newer_msi" /qn
check "still one entry among the installed programs" test "$(listed | wc -l)" -eq 1
check "listed with the newer version" test "$(listed_value DisplayVersion)" = "$newer_version"
check "one copy of the program" test "$(find "$prefix/drive_c" -iname telescope-calc.exe | wc -l)" -eq 1
check "the Start-menu entry is kept" test "$(shortcuts)" -eq 1

check "silent uninstall" "$wine" msiexec /x "$newer_msi" /qn
check "the program is gone" test ! -e "$program_dir/telescope-calc.exe"
check "its folder is gone" test ! -e "$program_dir"
check "the Start-menu entry is gone" test "$(shortcuts)" -eq 0
check "no entry among the installed programs" test -z "$(listed)"

echo "Totals: $failures failed"
[ "$failures" -eq 0 ]
