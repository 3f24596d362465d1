#!/bin/bash
# The game in a real window, on a private X server (Xvfb): it opens its
# window, F12 writes a 320 x 200 PNG, and closing the window, Ctrl+C in the
# window and SIGINT on the terminal each end it with exit code 1. Without a
# display at all it says so on stderr and ends with an error code, no crash.
#
# There is no window manager on a bare Xvfb, so nobody turns a close into
# WM_DELETE_WINDOW for us (xdotool windowkill and windowclose destroy the
# client instead). A tiny Xlib helper, built here, sends the same
# WM_PROTOCOLS / WM_DELETE_WINDOW client message a window manager sends when
# the close button is pressed.
#
# Usage: bash window_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"

GAME="$BUILD_DIR/blockwell"
source "$(dirname "$0")/../lib/xserver.sh"
x_require
[ -x "$GAME" ] || { echo "$NAME: $GAME not built"; exit 1; }


# The close helper.
cat >"$WORK/close-window.c" <<'EOF'
#include <X11/Xlib.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  Display* display = XOpenDisplay(NULL);
  if (!display) return 2;
  Window window = (Window)strtoul(argv[1], NULL, 0);
  XEvent event = {0};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
EOF
CLOSE_HELPER=""
if cc -o "$WORK/close-window" "$WORK/close-window.c" -lX11 2>"$WORK/cc.log"; then
  CLOSE_HELPER="$WORK/close-window"
fi

x_start

# The game's folder: a blank table and the music, if it was made.
GAME_DIR="$WORK/run"
mkdir -p "$GAME_DIR"
"${EMULATOR[@]}" "$BUILD_DIR/make-blank-hisdat" "$GAME_DIR/his.dat" || { echo "window_test: no blank his.dat"; exit 1; }
[ -f "$BUILD_DIR/endless.mod" ] && cp "$BUILD_DIR/endless.mod" "$GAME_DIR/"

start_game() {
  rm -f "$WORK/trace"
  (cd "$GAME_DIR" && exec env SDL_AUDIODRIVER=dummy BLOCKWELL_TRACE="$WORK/trace" "${EMULATOR[@]}" "$GAME" </dev/null \
    >"$WORK/out.txt" 2>"$WORK/err.txt") &
  GAME_PID=$!
  WINDOW=$(timeout 15 xdotool search --sync --name '^blockwell$' 2>/dev/null | head -1)
  if [ -z "$WINDOW" ]; then
    fail "$1: no window named blockwell appeared"
    cat "$WORK/err.txt"
    return 1
  fi
  # Until it shows its first picture, the title, where it waits for a key.
  for _ in $(seq $((100 * EMULATOR_PATIENCE))); do
    grep -q '^first-present ' "$WORK/trace" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "$1: the window showed no picture"
  return 1
}

# Waits up to 10 s for the game to end and sets CODE to its exit code. (Not
# in a command substitution: only this shell can wait for its child.)
wait_game() {
  for _ in $(seq 100); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$GAME_PID" 2>/dev/null; then
    kill -KILL "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
    CODE="none: still running after 10 s"
  else
    wait "$GAME_PID"
    CODE=$?
  fi
  GAME_PID=""
}

expect_exit_1() {
  local code
  wait_game
  code=$CODE
  [ "$code" = 1 ] || fail "$1: exit code $code, wanted 1"
  [ -s "$WORK/err.txt" ] && fail "$1: the game printed on stderr: $(head -3 "$WORK/err.txt")"
}

# 1. The window, F12, and the close button.
if start_game "close"; then
  xdotool key --window "$WINDOW" F12
  PNG="$GAME_DIR/blockwell-0000.png"
  for _ in $(seq 30); do
    [ -s "$PNG" ] && break
    sleep 0.1
  done
  if [ ! -s "$PNG" ]; then
    fail "F12 wrote no blockwell-0000.png"
  else
    # The signature, then the IHDR's width and height (big-endian) and its
    # bit depth and colour type: 8-bit, indexed.
    HEAD=$(od -An -tx1 -N26 "$PNG" | tr -d ' \n')
    [ "${HEAD:0:16}" = 89504e470d0a1a0a ] || fail "blockwell-0000.png is not a PNG"
    [ "${HEAD:32:16}" = 00000140000000c8 ] || fail "blockwell-0000.png is not 320 x 200 (IHDR ${HEAD:32:16})"
    [ "${HEAD:48:4}" = 0803 ] || fail "blockwell-0000.png is not an 8-bit indexed picture"
  fi
  # A second F12 takes the next free number.
  xdotool key --window "$WINDOW" F12
  for _ in $(seq $((30 * EMULATOR_PATIENCE))); do
    [ -s "$GAME_DIR/blockwell-0001.png" ] && break
    sleep 0.1
  done
  [ -s "$GAME_DIR/blockwell-0001.png" ] || fail "a second F12 wrote no blockwell-0001.png"

  if [ -n "$CLOSE_HELPER" ]; then
    "$CLOSE_HELPER" "$WINDOW" || fail "the close helper could not reach the window"
    expect_exit_1 "closing the window"
  else
    cat "$WORK/cc.log"
    kill -KILL "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
    if [ -n "${CI:-}" ]; then
      fail "cannot build the close helper (a C compiler and the Xlib headers are needed)"
    else
      echo "window_test: the close check skipped: no C compiler or Xlib headers for the helper"
    fi
  fi
fi

# 2. Ctrl+C in the window.
if start_game "ctrl+c"; then
  # The window is gone before the key-ups arrive: xdotool says so, and
  # leaves both keys held on the server, which would greet the next game
  # with Ctrl+C. They are let go of on the server itself.
  xdotool key --window "$WINDOW" ctrl+c 2>/dev/null
  expect_exit_1 "Ctrl+C in the window"
  xdotool keyup ctrl+c 2>/dev/null
fi

# 3. Ctrl+C on the terminal: SIGINT.
if start_game "SIGINT"; then
  kill -INT "$GAME_PID"
  expect_exit_1 "SIGINT"
fi

# 4. No display: one line on stderr, an error code, no crash.
# (SDL would fall back to drawing nowhere; the game must not.)
(cd "$GAME_DIR" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
  timeout 10 "${EMULATOR[@]}" "$GAME" </dev/null >"$WORK/out.txt" 2>"$WORK/err.txt")
CODE=$?
if [ "$CODE" = 0 ] || [ "$CODE" -ge 124 ]; then
  fail "without a display: exit code $CODE, wanted a plain error code"
fi
[ "$(wc -l <"$WORK/err.txt")" = 1 ] && grep -q display "$WORK/err.txt" ||
  fail "without a display: wanted one line about the display on stderr, got: $(cat "$WORK/err.txt")"

finish
