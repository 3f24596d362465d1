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
x_require
command -v convert >/dev/null || x_missing "ImageMagick is not installed (apt-get install imagemagick)"
DRIVE="$BUILD_DIR/blockwell-gamepad-drive"
[ -x "$DRIVE" ] || { echo "$NAME: $DRIVE not built"; exit 1; }
cp "$BUILD_DIR/his.dat" "$BUILD_DIR/endless.mod" "$WORK/"
# A game of no points earns no place against a blank table: the last entry
# is made to score -1 (bytes 8..11 of entry 10).
printf '\377\377\377\377' | dd of="$WORK/his.dat" bs=1 seek=$((17 * 9 + 8)) conv=notrunc status=none

x_start

(cd "$WORK" && SDL_AUDIODRIVER=dummy exec "${EMULATOR[@]}" "$DRIVE" "${DRIVE_ARGS[@]}" </dev/null >out.log 2>err.log) &
GAME_PID=$!
WINDOW=$(timeout 20 xdotool search --sync --name '^blockwell$' 2>/dev/null | head -1)
[ -n "$WINDOW" ] || { echo "$NAME: FAIL: no window"; cat "$WORK/err.log"; exit 1; }
# Without a window manager nothing gives the window the focus, and SDL
# passes a controller's events only to a window that has it.
xdotool windowfocus "$WINDOW"


for _ in $(seq 300); do [ -e "$WORK/steered" ] && break; sleep 0.1; done
if [ -e "$WORK/steered" ]; then
  import -window "$WINDOW" "$WORK/steered.png"
  # The well cell by cell, from the middle of each cell in the 960 x 720
  # window (three window pixels a picture pixel across, 3.6 down): a row a
  # line, "#" for a block, "." for black.
  format=""
  for r in $(seq 0 18); do
    for c in $(seq 1 10); do
      format+="%[pixel:p{$(((106 + 10 * (c - 1)) * 3)),$(((10 * r + 5) * 36 / 10 + 2))}] "
    done
    format+="\n"
  done
  convert "$WORK/steered.png" -format "$format" info: |
    sed -e 's/srgb(0,0,0)/./g' -e 's/black/./g' -e 's/[a-z]*([0-9,.%]*)/#/g' -e 's/[a-z][a-z]*/#/g' -e 's/ //g' \
      >"$WORK/well.txt"
  # All twelve blocks of the three pieces lie in the four columns at the
  # wall (no piece is wider), and the rest of the well is empty below the
  # rows where the next piece is falling.
  at_wall=$(sed -n '8,19p' "$WORK/well.txt" | cut -c1-4 | tr -cd '#' | wc -c)
  elsewhere=$(sed -n '9,19p' "$WORK/well.txt" | cut -c5-10 | tr -cd '#' | wc -c)
  if [ "$at_wall" != 12 ] || [ "$elsewhere" != 0 ]; then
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
