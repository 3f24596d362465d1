#!/bin/bash
# Every signal that asks the game to end takes the orderly way out: sent
# during the name entry, after three letters were typed, each of SIGHUP
# (the terminal closed), SIGQUIT, SIGTERM and SIGINT saves those letters in
# his.dat and ends the game with exit code 1, nothing on stderr. A hang-up
# ignored from the start (nohup) stays ignored.
#
# The cases run at once, each in its own run of this script with its own X
# server: reaching the name entry takes about twenty seconds of real play.
#
# Usage: bash signals_test.sh BUILD_DIR SOURCE_DIR [SIGNAL]
source "$(dirname "$0")/../lib/opening.sh" "$@"

# signal  letters typed  what lands in his.dat
CASES="
HUP  Hup HUP]]]]
QUIT Qut QUT]]]]
TERM Trm TRM]]]]
INT  Int INT]]]]
"

if [ -z "${3:-}" ]; then
  LOGS=$WORK
  pids=()
  while read -r signal _; do
    [ -n "$signal" ] || continue
    bash "$0" "$BUILD_DIR" "$SOURCE_DIR" "$signal" >"$LOGS/$signal.log" 2>&1 &
    pids+=("$!:$signal")
  done <<<"$CASES"
  for entry in "${pids[@]}"; do
    wait "${entry%%:*}" || status=1
    cat "$LOGS/${entry#*:}.log"
  done
  finish
fi

SIGNAL=$3
read -r _ LETTERS SAVED <<<"$(grep "^$SIGNAL " <<<"$CASES")"
NAME="signals_test-$SIGNAL"
source "$(dirname "$0")/../lib/xserver.sh"
source "$(dirname "$0")/../lib/window_game.sh"
x_require
table_with_a_free_place "$WORK"

x_start
# Without a window manager a window never has the focus, so the game is
# never held: the keys go to it by its id.
start_window_game "$BUILD_DIR/blockwell"
lose_a_game
xdotool type --window "$WINDOW" --delay 120 "$LETTERS"
wait_for_name "$LETTERS"
status=0
kill -0 "$GAME_PID" 2>/dev/null || { echo "$NAME: FAIL: the game ended before the signal"; status=1; }
kill "-$SIGNAL" "$GAME_PID"
for _ in $(seq 50); do
  kill -0 "$GAME_PID" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$GAME_PID" 2>/dev/null; then
  echo "$NAME: FAIL: still running 5 s after SIG$SIGNAL"
  exit 1
fi
wait "$GAME_PID"
code=$?
GAME_PID=""

left_by_the_way_out "$code" "$SAVED"

# nohup's hang-up stays ignored: the game goes on, and SIGTERM ends it.
if [ "$SIGNAL" = HUP ]; then
  (cd "$WORK" && trap '' HUP && SDL_AUDIODRIVER=dummy exec "${EMULATOR[@]}" "$BUILD_DIR/blockwell" </dev/null >out.log 2>err.log) &
  GAME_PID=$!
  WINDOW=$(timeout 20 xdotool search --sync --name '^blockwell$' 2>/dev/null | head -1)
  [ -n "$WINDOW" ] || { echo "$NAME: FAIL: no window"; exit 1; }
  kill -HUP "$GAME_PID"
  # The game goes on after it: the title takes a key and the menu shows.
  xdotool key --window "$WINDOW" space
  wait_for_screen menu
  if ! kill -0 "$GAME_PID" 2>/dev/null; then
    echo "$NAME: FAIL: a hang-up ignored from the start ended the game"
    status=1
  else
    kill -TERM "$GAME_PID"
    wait "$GAME_PID"
    code=$?
    [ "$code" = 1 ] || { echo "$NAME: FAIL: SIGTERM after an ignored hang-up: exit code $code, not 1"; status=1; }
  fi
  GAME_PID=""
fi
finish
