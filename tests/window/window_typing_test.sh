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
x_require
cp "$BUILD_DIR/his.dat" "$BUILD_DIR/endless.mod" "$WORK/"
# A game lost at once scores nothing, which earns no place against a blank
# table: the last entry is made to score -1 (bytes 8..11 of entry 10).
printf '\377\377\377\377' | dd of="$WORK/his.dat" bs=1 seek=$((17 * 9 + 8)) conv=notrunc status=none

x_start

(cd "$WORK" && SDL_AUDIODRIVER=dummy exec "${EMULATOR[@]}" "$BUILD_DIR/blockwell" </dev/null >out.log 2>err.log) &
GAME_PID=$!
WINDOW=$(timeout 20 xdotool search --sync --name '^blockwell$' 2>/dev/null | head -1)
[ -n "$WINDOW" ] || { echo "$NAME: FAIL: no window"; exit 1; }
sleep 1.5
xdotool key --window "$WINDOW" space  # ends the title after its first sweep
sleep 2.5
xdotool key --window "$WINDOW" Return  # START
sleep 4  # the game screen's opening
# Every piece dropped where it appears (the 2 key drops, as on the keypad):
# the well fills up in the middle. The drops after the loss are digits, which
# the name entry ignores (an arrow would not be: its scan code is a letter).
for _ in $(seq 20); do
  xdotool key --window "$WINDOW" 2
  sleep 0.3
done
sleep 6  # the top-out fill and the curtain
xdotool type --window "$WINDOW" --delay 120 "TypeX"
xdotool key --window "$WINDOW" BackSpace
xdotool type --window "$WINDOW" --delay 120 "d"
xdotool key --window "$WINDOW" Return
sleep 1.5
kill -INT "$GAME_PID"
wait "$GAME_PID"
code=$?
GAME_PID=""

[ "$code" = 1 ] || { echo "$NAME: FAIL: exit code $code, not 1"; status=1; }
if ! grep -q "TYPED]]" "$WORK/his.dat"; then
  echo "$NAME: FAIL: the typed name is not in his.dat"
  od -c "$WORK/his.dat" | head -5
  status=1
fi
[ -s "$WORK/err.log" ] && { echo "$NAME: FAIL: stderr: $(head -3 "$WORK/err.log")"; status=1; }
finish
