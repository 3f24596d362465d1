#!/bin/bash
# endless.mod as something no module is: a FIFO (which a plain open would
# wait on for ever), a sparse file of 2 GiB (which would be read whole) and
# a folder. Each time the program says "Not a mod", then a line naming the
# file and the reason, and goes on silently to the title: the script's snap
# at one virtual second is taken. The wall-clock timeout only catches a
# hang; it measures nothing.
#
# Usage: bash module_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
RUNNER="$BUILD_DIR/blockwell-script"

printf 'wait 1000\nsnap title.png\n' >"$WORK/title.txt"

check() { # WHAT REASON (endless.mod is already made)
  local what=$1 reason=$2
  rm -f "$WORK/title.png"
  cp "$BUILD_DIR/his.dat" "$WORK/his.dat"
  (cd "$WORK" && timeout 20 "${EMULATOR[@]}" "$RUNNER" title.txt </dev/null >out.log 2>err.log)
  local code=$?
  [ "$code" = 0 ] || fail "$what: exit code $code (124: it hung)"
  grep -qx 'Not a mod' "$WORK/out.log" || fail "$what: no 'Not a mod'"
  grep -A1 -x 'Not a mod' "$WORK/out.log" | tail -n 1 | grep -qx "endless.mod: $reason" ||
    fail "$what: the line after 'Not a mod' is not 'endless.mod: $reason': $(cat "$WORK/out.log")"
  [ -s "$WORK/title.png" ] || fail "$what: the title was not reached"
  rm -rf "$WORK/endless.mod"
}

mkfifo "$WORK/endless.mod"
check "a FIFO" "not a plain file"
truncate -s 2G "$WORK/endless.mod"
check "a sparse file of 2 GiB" "larger than 64 MiB, so no module"
mkdir "$WORK/endless.mod"
check "a folder" "not a plain file"
check "no file" "no such file"

finish
