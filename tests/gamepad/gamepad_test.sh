#!/bin/bash
# The whole game played with game controllers alone, no key pressed, on the
# real SDL platform under a private X server: blockwell-gamepad-drive
# attaches SDL's virtual controllers and goes through the title, the menu
# (the pointer moved, START LEVEL set to 2 with the stick, START), a game:
# three pieces steered to the left wall, turned and dropped, the first by
# the first controller, which is then unplugged, the others by a second one
# plugged in during the game, then X held (one row down, repeated) to a
# top-out, Start at the name entry (a blank name), the table, the title and
# EXIT. What must show: exit code 1 (EXIT), the blank name in his.dat with
# level 2 and a short play time (the second controller's drops, not the
# falls), and the steered pieces at the left.
#
# Usage: bash gamepad_test.sh BUILD_DIR SOURCE_DIR [rebound SETTINGS]
# With "rebound SETTINGS" the driver plays the same with the buttons that
# settings file binds (settings_pad_test.sh).
DRIVE_ARGS=("${@:3}")
NAME=${GAMEPAD_TEST_NAME:-gamepad_test}
source "$(dirname "$0")/../lib/opening.sh" "$@"
source "$(dirname "$0")/../lib/xserver.sh"
source "$(dirname "$0")/../lib/window_game.sh"
x_require
command -v convert >/dev/null || x_missing "ImageMagick is not installed (apt-get install imagemagick)"
DRIVE="$BUILD_DIR/blockwell-gamepad-drive"
[ -x "$DRIVE" ] || { echo "$NAME: $DRIVE not built"; exit 1; }
table_with_a_free_place "$WORK"

x_start

start_window_game "$DRIVE" "${DRIVE_ARGS[@]}"
# Without a window manager nothing gives the window the focus, and SDL
# passes a controller's events only to a window that has it.
xdotool windowfocus "$WINDOW"


for _ in $(seq 300); do [ -e "$WORK/steered" ] && break; sleep 0.1; done
if [ -e "$WORK/steered" ]; then
  import -window "$WINDOW" "$WORK/steered.png"
  window_well "$WORK/steered.png" "$WORK/well.txt"
  # Every block of the three pieces lies in the four columns at the wall
  # (no piece is wider), and the rest of the well is empty below the rows
  # where the next piece is falling. Twelve blocks, but for a bomb among
  # them (it takes the block it lands on): the game's own count says.
  expected=$(cat "$WORK/well-blocks" 2>/dev/null)
  at_wall=$(sed -n '8,19p' "$WORK/well.txt" | cut -c1-4 | tr -cd '#' | wc -c)
  elsewhere=$(sed -n '9,19p' "$WORK/well.txt" | cut -c5-10 | tr -cd '#' | wc -c)
  if [ "${expected:-0}" -lt 2 ] || [ "$at_wall" != "$expected" ] || [ "$elsewhere" != 0 ]; then
    echo "$NAME: the game counts ${expected:-no} blocks in its well"
    fail "the three pieces are not at the left wall ($at_wall blocks there, $elsewhere elsewhere):"
    cat "$WORK/well.txt"
  fi
else
  fail "the driver never steered the pieces"
fi

for _ in $(seq 900); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$GAME_PID" 2>/dev/null; then
  fail "the game did not end through EXIT"
  code=none
else
  wait "$GAME_PID"
  code=$?
fi
GAME_PID=""
[ "$code" = 1 ] || fail "exit code $code, not 1"

# Entry 10: the name, the seconds played (byte 13) and the level (byte 16).
entry=$(od -An -tu1 -j $((17 * 9)) -N 17 "$WORK/his.dat" | tr -s ' \n' ' ')
read -r -a b <<<"$entry"
name=$(dd if="$WORK/his.dat" bs=1 skip=$((17 * 9 + 1)) count=7 status=none)
[ "$name" = "]]]]]]]" ] || fail "the new entry's name is '$name', not blank"
[ "${b[16]:-}" = 2 ] || fail "the new entry's level is ${b[16]:-none}, not the 2 set in the menu"
[ "${b[12]:-}" = 0 ] && [ "${b[13]:-99}" -lt 40 ] ||
  fail "the game lasted ${b[12]:-?}:${b[13]:-?}: the second controller's drops did not count"
[ -s "$WORK/err.log" ] && fail "stderr: $(head -3 "$WORK/err.log")"
[ "$status" = 0 ] || cat "$WORK/out.log"
finish
