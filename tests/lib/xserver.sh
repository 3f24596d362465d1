# Shared by the window tests: a private X server and the clean-up of what a
# test started. Source it after opening.sh (NAME, WORK).
#   x_require         Xvfb and xdotool, or skip (fail under CI)
#   x_start           starts Xvfb on a free display and exports DISPLAY
#   x_cleanup         what the test's end does: the game and the server
#                     stopped, WORK removed (a test's own trap calls it)
#   GAME_PID          set it to a started game: killed at the end if still there
#   x_compare_helper  builds $WORK/compare, a window's picture against a snap,
#                     whole or in a rectangle of game pixels

x_missing() {
  echo "$NAME: $1"
  if [ -n "${CI:-}" ]; then echo "$NAME: FAILED (CI is set, so this test may not be skipped)"; exit 1; fi
  echo "$NAME: skipped"
  exit 0
}

x_require() {
  command -v Xvfb >/dev/null || x_missing "Xvfb is not installed (apt-get install xvfb)"
  command -v xdotool >/dev/null || x_missing "xdotool is not installed (apt-get install xdotool)"
}

XVFB_PID=""
GAME_PID=""
# Each step on its own, and none may stop the rest: a test under "set -e"
# whose game already ended must still stop its X server.
x_cleanup() {
  if [ -n "$GAME_PID" ]; then kill -KILL "$GAME_PID" 2>/dev/null || true; fi
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap x_cleanup EXIT

# -noreset: left to itself the server starts over whenever its last client
# leaves, and a client that connects in that moment is refused. A test's
# game is often the only client, as when a message box it showed closes just
# before it opens its window.
x_start() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
  [ -s "$WORK/display" ] || { echo "$NAME: Xvfb did not start"; cat "$WORK/xvfb.log"; exit 1; }
  export DISPLAY=":$(head -n 1 "$WORK/display")"
}

# Builds $WORK/compare (lib/window_compare.c): how many of a snap's 320 x 200
# pixels differ from the window's pixel under each one's centre.
x_compare_helper() {
  cc -O2 -o "$WORK/compare" "$(dirname "${BASH_SOURCE[0]}")/window_compare.c" 2>"$WORK/cc.log" ||
    { cat "$WORK/cc.log"; echo "$NAME: FAIL: the compare helper does not build"; exit 1; }
}

# Esc in the watcher's window ($WINDOW): it leaves with exit code 0 (what:
# the case, for the failure's line). The server keeps the key down for the
# window that went with it, so it is let up: a game started after would
# find Esc held at its first focus.
x_leave_watcher() { # WHAT
  xdotool key --window "$WINDOW" Escape
  xdotool keyup Escape
  for _ in $(seq 50); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  wait "$GAME_PID"
  local code=$?
  GAME_PID=""
  [ "$code" = 0 ] || fail "$1: Esc left with exit code $code, not 0"
}
