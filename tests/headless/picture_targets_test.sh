#!/bin/bash
# A picture is written only as a plain file of the program's own: a
# script's `snap` and `blockwell-script --verify --snap-at` onto a FIFO, a
# device (a node the test makes in its own folder, as root) and a folder
# give a line and leave them as they were, with no wait and nothing left
# beside them; onto a plain file the picture replaces it. And
# `blockwell-script --help` gives the usage, not "cannot read --help".
#
# Usage: bash picture_targets_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
RUNNER="$BUILD_DIR/blockwell-script"
P="$WORK/pictures"
mkdir -p "$P/folder.png"
mkfifo "$P/fifo.png"
echo old >"$P/plain.png"
targets=(fifo folder)
if [ "$(id -u)" = 0 ] && mknod "$P/device.png" c 1 7 2>/dev/null; then
  targets+=(device)
else
  echo "$NAME: no device node made (not root): its case is left out"
fi
said() { # TARGET: the reason a picture onto it is refused with
  case $1 in
    fifo) echo "a FIFO stands there" ;;
    folder) echo "a folder stands there" ;;
    device) echo "a device stands there" ;;
  esac
}
unchanged() { # WHEN
  [ -p "$P/fifo.png" ] || fail "$1: the FIFO is gone"
  [ -d "$P/folder.png" ] && [ -z "$(ls -A "$P/folder.png")" ] || fail "$1: the folder was changed"
  if [[ " ${targets[*]} " == *" device "* ]]; then
    [ -c "$P/device.png" ] || fail "$1: the device node is gone"
  fi
  left=$(cd "$P" && ls -A | grep -v -x -e fifo.png -e folder.png -e device.png -e plain.png)
  [ -z "$left" ] || fail "$1: left beside them: $left"
}

# ---- A script's snaps.
cp "$BUILD_DIR/his.dat" "$BUILD_DIR/endless.mod" "$WORK/"
{
  echo "wait 500"
  for t in "${targets[@]}" plain; do echo "snap $P/$t.png"; done
  echo "wait 500"
} >"$WORK/snaps.txt"
(cd "$WORK" && timeout 60 "${EMULATOR[@]}" "$RUNNER" "$WORK/snaps.txt" </dev/null >"$WORK/snaps.out" 2>"$WORK/snaps.err")
code=$?
[ "$code" = 0 ] || fail "the script's snaps ended with $code: $(cat "$WORK/snaps.err")"
for t in "${targets[@]}"; do
  grep -qxF "blockwell-script: cannot write $P/$t.png: $(said "$t")" "$WORK/snaps.err" ||
    fail "snap onto the $t: no line saying so: $(cat "$WORK/snaps.err")"
done
[ "$(head -c 8 "$P/plain.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
  fail "snap onto a plain file did not replace it with the picture"
unchanged "snap"

# ---- A replay's snap.
REPLAY="$SOURCE_DIR/tests/fixtures/replays/drops.bwreplay"
for t in "${targets[@]}"; do
  timeout 60 "${EMULATOR[@]}" "$RUNNER" --verify --snap-at 5 "$P/$t.png" "$REPLAY" </dev/null \
    >"$WORK/verify.out" 2>"$WORK/verify.err"
  code=$?
  [ "$code" = 0 ] || fail "--snap-at onto the $t ended with $code: $(cat "$WORK/verify.out" "$WORK/verify.err")"
  grep -qxF "blockwell: cannot write $P/$t.png: $(said "$t")" "$WORK/verify.err" ||
    fail "--snap-at onto the $t: no line saying so: $(cat "$WORK/verify.err")"
  grep -q ': verified$' "$WORK/verify.out" || fail "--snap-at onto the $t: no verdict: $(cat "$WORK/verify.out")"
done
unchanged "--snap-at"

# ---- The usage, asked for.
"${EMULATOR[@]}" "$RUNNER" --help >"$WORK/help.out" 2>"$WORK/help.err"
code=$?
[ "$code" = 0 ] && grep -q '^usage: blockwell-script SCRIPT' "$WORK/help.out" && [ ! -s "$WORK/help.err" ] ||
  fail "--help: exit $code, $(cat "$WORK/help.out" "$WORK/help.err")"
"${EMULATOR[@]}" "$RUNNER" --bogus >"$WORK/bogus.out" 2>"$WORK/bogus.err"
code=$?
[ "$code" = 64 ] && grep -q '^usage:' "$WORK/bogus.err" || fail "an unknown option: exit $code, $(cat "$WORK/bogus.err")"
finish
