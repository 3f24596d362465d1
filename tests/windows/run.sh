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
#   - blockwell.exe opens its window under Xvfb, shows the title, takes a
#     key to the menu and writes a PNG on F12;
#   - the zip holds what a player needs and no DLL.
#
# Usage: tests/windows/run.sh BUILD_WINDOWS_DIR NATIVE_BUILD_DIR
set -u
WIN=$(cd "${1:?build-windows dir}" && pwd)
NATIVE=$(cd "${2:?native build dir}" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
NAME=windows_test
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

# ---- The whole cycle, native and on Windows ---------------------------------
for side in native windows; do
  mkdir -p "$WORK/cycle-$side"
  table_with_a_free_place "$WORK/cycle-$side/his.dat"
  cp "$NATIVE/endless.mod" "$HERE/whole_cycle.script" "$WORK/cycle-$side/"
done
(cd "$WORK/cycle-native" && "$NATIVE/blockwell-script" whole_cycle.script </dev/null >out.log 2>err.log)
native_code=$?
(cd "$WORK/cycle-windows" && wine "$WIN/blockwell-script.exe" whole_cycle.script </dev/null >out.log 2>err.log)
windows_code=$?
[ "$native_code" = 1 ] || fail "native whole cycle: exit code $native_code, not 1 (EXIT)"
[ "$windows_code" = 1 ] || fail "Windows whole cycle: exit code $windows_code, not 1 (EXIT)"
grep -q "TYPED]]" "$WORK/cycle-windows/his.dat" || fail "Windows whole cycle: the typed name is not in his.dat"
same=0
for f in his.dat title.png menu.png game.png name.png scores.png exit.png; do
  if [ ! -f "$WORK/cycle-windows/$f" ]; then
    fail "Windows whole cycle: no $f"
  elif ! cmp -s "$WORK/cycle-native/$f" "$WORK/cycle-windows/$f"; then
    fail "Windows whole cycle: $f differs from the native one"
  else
    same=$((same + 1))
  fi
done
[ "$same" = 7 ] && pass "whole cycle: his.dat and 6 snaps byte-identical to the native run"
ls "$WORK/cycle-windows" | grep -q '\.new-' && fail "Windows whole cycle: a new file left beside his.dat"

# ---- Record files -------------------------------------------------------------
# The game's own report of a table it cannot use: its number as exit code.
for case in "2 none" "5 read-only" "5 folder" "100 short"; do
  code=${case% *} kind=${case#* }
  dir=$WORK/start-$kind
  mkdir -p "$dir"
  cp "$NATIVE/endless.mod" "$dir/"
  case $kind in
    read-only) cp "$NATIVE/his.dat" "$dir/" && chmod 444 "$dir/his.dat" ;;
    folder) mkdir "$dir/his.dat" ;;
    short) head -c 100 "$NATIVE/his.dat" >"$dir/his.dat" ;;
  esac
  printf 'wait 1000\n' >"$dir/start.script"
  (cd "$dir" && wine "$WIN/blockwell-script.exe" start.script </dev/null >out.log 2>err.log)
  got=$?
  if [ "$got" = "$code" ] && grep -q "^Runtime error $code " "$dir/err.log"; then
    pass "start-up with his.dat $kind: run-time error $code"
  else
    fail "start-up with his.dat $kind: exit $got, not $code ($(head -1 "$dir/err.log"))"
  fi
done

mkdir -p "$WORK/cases/elsewhere"
# A table behind a link (wine makes none itself): 170 bytes of 0x61.
printf 'a%.0s' $(seq 170) >"$WORK/cases/elsewhere/target.dat"
ln -s elsewhere/target.dat "$WORK/cases/link.dat"
if (cd "$WORK/cases" && wine "$WIN/record-file-cases.exe" >out.log 2>&1); then
  pass "record files: $(grep -c '^ok' "$WORK/cases/out.log") checks"
else
  fail "record files:"
  grep -v '^ok' "$WORK/cases/out.log"
fi

mkdir -p "$WORK/kills"
if (cd "$WORK/kills" && wine "$WIN/record-file-kills.exe" his.dat 200 >out.log 2>&1); then
  pass "killed saves: $(tail -2 "$WORK/kills/out.log" | head -1)"
else
  fail "killed saves:"
  tail -5 "$WORK/kills/out.log"
fi

# The same, the Windows process killed from outside wine (SIGKILL), as the
# system ends a program at once.
mkdir -p "$WORK/sigkill"
printf '\021%.0s' $(seq 170) >"$WORK/sigkill/his.dat"
torn=0
midway=0
for round in $(seq 10); do
  (cd "$WORK/sigkill" && exec wine "$WIN/record-file-kills.exe" save-for-ever his.dat >saves.log 2>&1) &
  saver=$!
  for _ in $(seq 200); do [ -s "$WORK/sigkill/saves.log" ] && break; sleep 0.02; done
  sleep "0.0$((RANDOM % 10))"
  kill -KILL "$saver"
  wait "$saver" 2>/dev/null
  [ -s "$WORK/sigkill/saves.log" ] && midway=$((midway + 1))
  table=$(od -An -v -tx1 "$WORK/sigkill/his.dat" | tr -d ' \n')
  if [ "$table" != "$(printf '11%.0s' $(seq 170))" ] && [ "$table" != "$(printf '22%.0s' $(seq 170))" ]; then
    torn=$((torn + 1))
    echo "$NAME: torn after SIGKILL $round: $(stat -c %s "$WORK/sigkill/his.dat") bytes"
  fi
done
[ "$torn" = 0 ] && [ "$midway" = 10 ] && pass "killed saves: 10 of 10 ended by SIGKILL mid-way, no torn table" ||
  fail "SIGKILL: $torn torn tables, $midway of 10 killed while saving"

# A full disk: a tmpfs of a few pages, filled up behind the table.
if [ "$(id -u)" -ne 0 ]; then
  echo "$NAME: full disk: skipped (mounting a small file system needs root)"
else
  FULL_MOUNT=$WORK/full
  mkdir -p "$FULL_MOUNT"
  if ! mount -t tmpfs -o size=64k,mode=0777 tmpfs "$FULL_MOUNT"; then
    FULL_MOUNT=""
    fail "full disk: cannot mount a small tmpfs"
  else
    mkdir -p "$FULL_MOUNT/game" "$FULL_MOUNT/cases"
    table_with_a_free_place "$FULL_MOUNT/game/his.dat"
    # No snaps: the disk has no room for them either.
    grep -v "^snap" "$HERE/whole_cycle.script" >"$FULL_MOUNT/game/whole_cycle.script"
    cp "$NATIVE/endless.mod" "$FULL_MOUNT/game/"
    cp "$NATIVE/his.dat" "$FULL_MOUNT/cases/his.dat"
    cp "$FULL_MOUNT/game/his.dat" "$WORK/full-before.dat"
    dd if=/dev/zero of="$FULL_MOUNT/filler" bs=4k status=none 2>/dev/null
    if (cd "$FULL_MOUNT/cases" && wine "$WIN/record-file-cases.exe" full his.dat >"$WORK/full-cases.log" 2>&1); then
      pass "full disk: the save ends with 101, the old table whole"
    else
      fail "full disk:"
      grep -v '^ok' "$WORK/full-cases.log"
    fi
    (cd "$FULL_MOUNT/game" && wine "$WIN/blockwell-script.exe" whole_cycle.script </dev/null >"$WORK/full-game.out" 2>"$WORK/full-game.err")
    code=$?
    if [ "$code" = 101 ] && cmp -s "$FULL_MOUNT/game/his.dat" "$WORK/full-before.dat" &&
      grep -q "Runtime error 101" "$WORK/full-game.err" && ! ls "$FULL_MOUNT/game" | grep -q '\.new-'; then
      pass "full disk: the game ends with 101 after the name entry, his.dat as it was"
    else
      fail "full disk: the game ended with $code ($(head -1 "$WORK/full-game.err")), his.dat $(cmp -s "$FULL_MOUNT/game/his.dat" "$WORK/full-before.dat" && echo kept || echo changed)"
    fi
  fi
fi

# A folder that takes no new file (immutable, which binds root too) with a
# table that may be written: the game saves in place.
if [ "$(id -u)" -ne 0 ]; then
  echo "$NAME: a folder that takes no new file: skipped (chattr +i needs root)"
else
  FIXED=$WORK/fixed
  mkdir -p "$FIXED"
  table_with_a_free_place "$FIXED/his.dat"
  cp "$NATIVE/endless.mod" "$FIXED/"
  grep -v "^snap" "$HERE/whole_cycle.script" >"$FIXED/whole_cycle.script"
  if ! chattr +i "$FIXED" 2>/dev/null; then
    FIXED=""
    echo "$NAME: a folder that takes no new file: skipped (this file system has no immutable folders)"
  else
    (cd "$FIXED" && wine "$WIN/blockwell-script.exe" whole_cycle.script </dev/null >"$WORK/fixed.out" 2>"$WORK/fixed.err")
    code=$?
    if [ "$code" = 1 ] && grep -q "TYPED]]" "$FIXED/his.dat" && [ "$(stat -c %s "$FIXED/his.dat")" = 170 ]; then
      pass "a folder that takes no new file: the table saved in place"
    else
      fail "a folder that takes no new file: exit $code ($(head -1 "$WORK/fixed.err")), his.dat $(stat -c %s "$FIXED/his.dat") bytes"
    fi
  fi
fi

# ---- The console ---------------------------------------------------------------
probe=$(printf 'one\r\ntwo' | wine "$WIN/console-probe.exe" 2>&1 | tr -d '\r')
[ "$probe" = "$(printf 'not interactive\nline: one\nline: two\nend')" ] && pass "console: a pipe is no console, its lines read" ||
  fail "console: from a pipe: $probe"
if command -v script >/dev/null; then
  # Started from a console (cmd in a terminal): asked, and a typed line read.
  out=$( (sleep 3 && printf 'typed\r' && sleep 2) | timeout 30 script -qec "cd '$WIN' && wine cmd /c console-probe.exe" /dev/null 2>/dev/null |
    sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | tr -d '\r ')
  if echo "$out" | grep -qx interactive && echo "$out" | grep -qx 'line:typed'; then
    pass "console: from a console, interactive, a typed line read"
  else
    fail "console: from a console: $(echo "$out" | tr '\n' '|')"
  fi
  # Ctrl+C (SIGINT, as wine hands it on) while the prompt waits.
  (sleep 8) | timeout 30 script -qec "cd '$WIN' && wine cmd /c console-probe.exe" /dev/null >"$WORK/interrupt.out" 2>/dev/null &
  console_pid=$!
  probe_pid=""
  for _ in $(seq 100); do
    probe_pid=$(pgrep -x console-probe.e | head -1)
    [ -n "$probe_pid" ] && break
    sleep 0.1
  done
  sleep 1
  [ -n "$probe_pid" ] && kill -INT "$probe_pid"
  sleep 2
  if sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$WORK/interrupt.out" | tr -d '\r' | grep -qx interrupted; then
    pass "console: Ctrl+C noticed while waiting for a line"
  else
    fail "console: Ctrl+C not noticed: $(tr -d '\r' <"$WORK/interrupt.out" | tr '\n' '|')"
  fi
  kill "$console_pid" 2>/dev/null
  wait "$console_pid" 2>/dev/null
  # The game itself, started from a console: it asks for the sound device,
  # and 255 ends it with 1 before any window opens.
  if [ -f "$WIN/blockwell.exe" ]; then
    mkdir -p "$WORK/prompt"
    cp "$NATIVE/his.dat" "$NATIVE/endless.mod" "$WIN/blockwell.exe" "$WORK/prompt/"
    out=$( (sleep 4 && printf '255\r' && sleep 3) |
      timeout 30 script -qec "cd '$WORK/prompt' && wine cmd /c blockwell.exe; echo exit code \$?" /dev/null 2>/dev/null |
      sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | tr -d '\r')
    if echo "$out" | grep -q "Device number" && echo "$out" | tr -d ' ' | grep -q "exitcode1"; then
      pass "console: the game asks for the sound device; 255 ends it with 1"
    else
      fail "console: the game's prompt: $(echo "$out" | tr '\n' '|')"
    fi
  fi
else
  echo "$NAME: console from a terminal: skipped (no script(1))"
fi

# ---- The window ------------------------------------------------------------------
if [ ! -f "$WIN/blockwell.exe" ]; then
  fail "window: no blockwell.exe in $WIN"
elif ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null || ! command -v import >/dev/null; then
  echo "$NAME: window: skipped (Xvfb, xdotool and imagemagick are needed)"
else
  source "$HERE/window_under_wine.sh"
fi

# ---- The zip -----------------------------------------------------------------------
zip=$WIN/blockwell-windows-x86_64.zip
if [ ! -f "$zip" ]; then
  fail "no $zip"
else
  listed=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
  expected="blockwell/ blockwell/README.txt blockwell/blockwell-script.exe blockwell/blockwell.exe blockwell/endless.mod blockwell/his.dat "
  [ "$listed" = "$expected" ] && pass "zip: $listed" || fail "zip holds: $listed"
fi

[ "$status" = 0 ] && echo "$NAME: passed"
exit $status
