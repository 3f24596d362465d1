#!/bin/bash
# F12 where the first picture names are taken by what is no plain file: a
# FIFO, a device (a node the test makes in its own folder, as root) and a
# folder. The game neither waits on them nor writes or removes them: each
# name is passed over, the picture goes to the first free one, and the game
# goes on (the second F12 takes the next name).
#
# Usage: bash f12_targets_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
source "$(dirname "$0")/../lib/xserver.sh"
source "$(dirname "$0")/../lib/window_game.sh"
x_require
P="$WORK/pictures"
mkdir -p "$P"
mkfifo "$P/blockwell-0000.png"
mkdir "$P/blockwell-0001.png"
taken=2
if [ "$(id -u)" = 0 ] && mknod "$P/blockwell-0002.png" c 1 7 2>/dev/null; then
  taken=3
else
  echo "$NAME: no device node made (not root): its case is left out"
fi
first=$(printf 'blockwell-%04d.png' "$taken")
second=$(printf 'blockwell-%04d.png' $((taken + 1)))

x_start
table_with_a_free_place "$WORK"
BLOCKWELL_PICTURES="$P" start_window_game "$BUILD_DIR/blockwell" --sound-device 1
sleep 1
xdotool key --window "$WINDOW" F12
sleep 1
xdotool key --window "$WINDOW" F12
sleep 1
kill -INT "$GAME_PID"
# A game stuck in an open() would not end by itself.
for _ in $(seq 100); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$GAME_PID" 2>/dev/null; then
  fail "the game did not end after F12 (stuck?)"
  kill -KILL "$GAME_PID"
fi
wait "$GAME_PID"
GAME_PID=""
[ -p "$P/blockwell-0000.png" ] || fail "the FIFO is gone"
[ -d "$P/blockwell-0001.png" ] && [ -z "$(ls -A "$P/blockwell-0001.png")" ] || fail "the folder was changed"
[ "$taken" = 3 ] && { [ -c "$P/blockwell-0002.png" ] || fail "the device node is gone"; }
for f in "$first" "$second"; do
  [ "$(head -c 8 "$P/$f" 2>/dev/null | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "no picture in $f"
  grep -qxF "blockwell: picture written to $P/$f" "$WORK/out.log" || fail "F12 did not say $f: $(cat "$WORK/out.log")"
done
left=$(cd "$P" && ls -A | grep -c -- '\.new-')
[ "$left" = 0 ] || fail "new files left beside the pictures: $(ls -A "$P")"
[ -s "$WORK/err.log" ] && fail "stderr: $(head -3 "$WORK/err.log")"
finish
