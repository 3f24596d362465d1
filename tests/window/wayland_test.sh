#!/bin/bash
# The game as a plain Wayland client: a nested Weston (its X11 back end,
# inside a private Xvfb) is the compositor, and the game runs with
# SDL_VIDEODRIVER=wayland and no DISPLAY at all. The title must be seen
# in Weston's output, a key typed into Weston's window must reach the game,
# and the options menu must follow; Ctrl+C on the terminal ends it with 1.
# (Weston's headless back end has no seat, and SDL's Wayland driver cannot
# run without one.)
#
# Usage: bash wayland_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
source "$(dirname "$0")/../lib/xserver.sh"
x_require
command -v weston >/dev/null || x_missing "weston is not installed (apt-get install weston)"
command -v convert >/dev/null || x_missing "ImageMagick is not installed (apt-get install imagemagick)"
cp "$BUILD_DIR/his.dat" "$BUILD_DIR/endless.mod" "$WORK/"

x_start

# Weston's own folder for its socket, private as XDG_RUNTIME_DIR must be.
RUNTIME="$WORK/runtime"
mkdir -m 700 "$RUNTIME"
SOCKET=blockwell-test
XDG_RUNTIME_DIR="$RUNTIME" weston --backend=x11-backend.so --shell=kiosk-shell.so --use-pixman --no-config \
  --socket="$SOCKET" --width=960 --height=720 >"$WORK/weston.log" 2>&1 &
WESTON_PID=$!
trap 'kill "$WESTON_PID" 2>/dev/null; wait "$WESTON_PID" 2>/dev/null; x_cleanup' EXIT
for _ in $(seq 100); do [ -S "$RUNTIME/$SOCKET" ] && break; sleep 0.05; done
[ -S "$RUNTIME/$SOCKET" ] || { echo "$NAME: FAIL: weston did not start"; cat "$WORK/weston.log"; exit 1; }
OUTPUT=$(timeout 10 xdotool search --sync --class '^Weston' 2>/dev/null | head -1)
[ -n "$OUTPUT" ] || { echo "$NAME: FAIL: no window of weston's on the X server"; exit 1; }

# The share of weston's output that is not black, 0..1.
lit() {
  import -window "$OUTPUT" "$WORK/$1.png" 2>/dev/null &&
    convert "$WORK/$1.png" -colorspace Gray -threshold 4% -format '%[fx:mean]' info: 2>/dev/null
}

# Waits up to 10 s (under an emulator longer) for weston's output to show a
# lit share between $2 and $3.
wait_lit() {
  for _ in $(seq $((40 * EMULATOR_PATIENCE))); do
    sleep 0.25
    share=$(lit "$1")
    [ -n "$share" ] && awk "BEGIN {exit !($share > $2 && $share < $3)}" && return 0
  done
  return 1
}

# Once as the machine decides (the game's own stretch, on a software
# rasteriser), once through the renderer.
for path in "" renderer; do
  rm -f "$WORK/trace"
  (cd "$WORK" && exec env -u DISPLAY XDG_RUNTIME_DIR="$RUNTIME" WAYLAND_DISPLAY="$SOCKET" SDL_VIDEODRIVER=wayland \
    SDL_AUDIODRIVER=dummy BLOCKWELL_PICTURE="$path" BLOCKWELL_TRACE="$WORK/trace" "${EMULATOR[@]}" "$BUILD_DIR/blockwell" </dev/null >out.log 2>err.log) &
  GAME_PID=$!

  # The title: blue letters on black, a small part of the screen lit.
  wait_lit title 0.02 0.3 || fail "$path: no title in weston's output (lit share ${share:-none})"
  grep -q '^picture' "$WORK/trace" 2>/dev/null || fail "$path: the game opened no picture"

  # A key typed into weston's window reaches the game as a Wayland key:
  # the title ends and the options menu, on its bright background, follows
  # (the title takes its key once its first sweep has run).
  xdotool mousemove --window "$OUTPUT" 480 360 2>/dev/null
  xdotool key --window "$OUTPUT" space 2>/dev/null
  wait_lit menu 0.5 1.01 || fail "$path: no options menu after a key (lit share ${share:-none})"

  kill -INT "$GAME_PID"
  wait "$GAME_PID"
  code=$?
  GAME_PID=""
  [ "$code" = 1 ] || fail "$path: exit code $code, not 1"
  echo "$NAME: ${path:-unforced}: $(awk '$1 == "picture" {print $3}' "$WORK/trace") path"
done
if [ "$status" != 0 ]; then
  echo "$NAME: the game's stderr:"
  cat "$WORK/err.log"
  echo "$NAME: weston's log:"
  tail -20 "$WORK/weston.log"
fi
finish
