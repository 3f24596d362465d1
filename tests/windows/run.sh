#!/bin/bash
# The Windows build under wine:
#   - blockwell-script.exe runs a whole cycle (title, menu, a game lost, a
#     name typed, the table saved, EXIT) and writes his.dat and snaps
#     byte-identical to the native blockwell-script's;
#   - the game ends with the run-time error of a table it cannot use (none,
#     read-only, a folder, short);
#   - the record files: every error number of opening, saves by a new file
#     and in place, another game holding the table, a killed save's
#     leftovers, the save's lock between two programs; a save ended at
#     random moments never tears the table; on a full disk (a tiny tmpfs)
#     a save ends with 101 and the old table stays, in the game too; in a
#     folder that takes no new file the game saves in place;
#   - the console: a prompt only when started from a console, lines read,
#     Ctrl+C noticed while waiting;
#   - the settings: blockwell.ini made in %APPDATA%\blockwell, and read
#     from there;
#   - blockwell.exe opens its window under Xvfb, shows the title, takes a
#     key to the menu and writes a PNG on F12;
#   - the table of replays recorded by real play verifies with both programs,
#     and a replay kept on Windows verifies on Linux;
#   - the zip holds what a player needs and no DLL, and LICENSES.txt with
#     the notice of every library and run-time linked in.
#
# Usage: tests/windows/run.sh BUILD_WINDOWS_DIR NATIVE_BUILD_DIR
set -u
WIN=$(cd "${1:?build-windows dir}" && pwd)
NATIVE=$(cd "${2:?native build dir}" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
NAME=windows_test
WORK=$(mktemp -d "${TMPDIR:-/tmp}/blockwell-$NAME-XXXXXX")
source "$HERE/../lib/xserver.sh"

FULL_MOUNT=""
FIXED=""
windows_cleanup() {
  [ -n "$FIXED" ] && chattr -i "$FIXED" 2>/dev/null
  [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null
  [ -n "$FULL_MOUNT" ] && umount "$FULL_MOUNT" 2>/dev/null
  x_cleanup
}
trap windows_cleanup EXIT

command -v wine >/dev/null || x_missing "wine is not installed (apt-get install wine wine64)"
[ -x "$NATIVE/blockwell-script" ] || { echo "$NAME: FAIL: no $NATIVE/blockwell-script"; exit 1; }

status=0
fail() {
  echo "$NAME: FAIL: $*"
  status=1
}
pass() { echo "$NAME: ok: $*"; }

# A private wine prefix, copied from one made once per wine version.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine_version=$(dpkg-query -W -f='${Version}' wine64 2>/dev/null || wine --version)
PREFIX_CACHE=${BLOCKWELL_CACHE:-$HOME/.cache/blockwell}/wineprefix-$wine_version
if [ ! -f "$PREFIX_CACHE/system.reg" ]; then
  echo "$NAME: preparing a wine prefix in $PREFIX_CACHE (once)"
  rm -rf "$PREFIX_CACHE.new"
  mkdir -p "$(dirname "$PREFIX_CACHE")"
  (export WINEPREFIX="$PREFIX_CACHE.new" && wineboot -i >/dev/null 2>&1 && wineserver -w)
  [ -f "$PREFIX_CACHE.new/system.reg" ] || { echo "$NAME: FAIL: wineboot made no prefix"; exit 1; }
  rm -rf "$PREFIX_CACHE" && mv "$PREFIX_CACHE.new" "$PREFIX_CACHE"
fi
export WINEPREFIX=$WORK/prefix
cp -a "$PREFIX_CACHE" "$WINEPREFIX"

# A table whose last entry scores -1, so that a game lost at once earns a
# place (bytes 8..11 of entry 10).
table_with_a_free_place() {
  cp "$NATIVE/his.dat" "$1"
  printf '\377\377\377\377' | dd of="$1" bs=1 seek=$((17 * 9 + 8)) conv=notrunc status=none
}

source "$HERE/cycle_under_wine.sh"
source "$HERE/record_files_under_wine.sh"
source "$HERE/console_under_wine.sh"
source "$HERE/replays_under_wine.sh"
source "$HERE/settings_under_wine.sh"
# The windowed game.
if [ ! -f "$WIN/blockwell.exe" ]; then
  fail "window: no blockwell.exe in $WIN"
elif ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null || ! command -v import >/dev/null; then
  echo "$NAME: window: skipped (Xvfb, xdotool and imagemagick are needed)"
else
  source "$HERE/window_under_wine.sh"
fi
source "$HERE/zip_contents.sh"

[ "$status" = 0 ] && echo "$NAME: passed"
exit $status
