#!/bin/bash
# With no sound output to be had (an audio driver that does not exist), the
# game says so in one line on the terminal and runs silently: its window
# opens, and it leaves with exit code 1 as usual, nothing on stderr. Its
# standard error is no terminal here, as when it is started from a desktop,
# so the line is shown in a message box too, which Enter closes.
#
# Usage: bash sdl_no_sound_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
source "$(dirname "$0")/../lib/xserver.sh"
x_require
cp "$BUILD_DIR/his.dat" "$BUILD_DIR/endless.mod" "$WORK/"

x_start

(cd "$WORK" && SDL_AUDIODRIVER=no-such-driver exec "${EMULATOR[@]}" "$BUILD_DIR/blockwell" </dev/null >out.log 2>err.log) &
GAME_PID=$!
# The box has no window class (xdotool finds no name on it); the game's
# window has one.
BOX=""
for _ in $(seq 200); do
  BOX=$(xwininfo -root -children 2>/dev/null | awk '/"blockwell": \(\)/ {print $1; exit}')
  [ -n "$BOX" ] && break
  sleep 0.1
done
if [ -z "$BOX" ]; then
  echo "sdl_no_sound_test: FAIL: no message box"
  status=1
else
  # Enter until the box is gone: a box still drawing itself may miss a key.
  for _ in $(seq 40); do
    xwininfo -root -children 2>/dev/null | grep -q "^ *$BOX \"blockwell\": ()" || break
    xdotool key --window "$BOX" Return 2>/dev/null
    sleep 0.5
  done
fi
# The game's own window follows the box.
if ! timeout 20 xdotool search --sync --onlyvisible --name '^blockwell$' >/dev/null 2>&1; then
  echo "sdl_no_sound_test: FAIL: no game window after the box"
  status=1
fi
sleep 0.5
kill -INT "$GAME_PID"
wait "$GAME_PID"
code=$?
GAME_PID=""
[ "$code" = 1 ] || { echo "sdl_no_sound_test: FAIL: exit code $code, not 1"; status=1; }
lines=$(grep -ci 'sound' "$WORK/out.log")
[ "$lines" -ge 1 ] || { echo "sdl_no_sound_test: FAIL: no line about the sound output"; cat "$WORK/out.log"; status=1; }
grep -q 'runs silently' "$WORK/out.log" || { echo "sdl_no_sound_test: FAIL: no word that the game runs silently"; status=1; }
[ -s "$WORK/err.log" ] && { echo "sdl_no_sound_test: FAIL: stderr: $(head -3 "$WORK/err.log")"; status=1; }
finish
