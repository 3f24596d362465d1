#!/bin/bash
# A whole game in a real window, played with real key presses through the
# X server: a key for the title, Enter on START, drops until the game is
# lost, then a name typed (letters of both cases, a Backspace) lands in
# his.dat. The letters come through the X server's keyboard and SDL's text
# input, the way a player's do.
#
# Usage: bash window_typing_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
source "$(dirname "$0")/../lib/xserver.sh"
source "$(dirname "$0")/../lib/window_game.sh"
x_require
table_with_a_free_place "$WORK"

x_start

start_window_game "$BUILD_DIR/blockwell"
lose_a_game
xdotool type --window "$WINDOW" --delay 120 "TypeX"
xdotool key --window "$WINDOW" BackSpace
xdotool type --window "$WINDOW" --delay 120 "d"
xdotool key --window "$WINDOW" Return
# The name is in the table once the game has saved it.
for _ in $(seq $((100 * EMULATOR_PATIENCE))); do
  grep -q 'TYPED]]' "$WORK/his.dat" && break
  sleep 0.1
done
kill -INT "$GAME_PID"
wait "$GAME_PID"
code=$?
GAME_PID=""

left_by_the_way_out "$code" "TYPED]]"
finish
