#!/bin/bash
# Errors a desktop player sees. Started without a terminal on standard error
# (as from a desktop entry), a table too short to be one ends the game with
# error 100, and the report is also shown in a message box; it waits there
# until the box is closed. A SIGTERM while a box is up closes it and ends the
# game within a second: with the error's code after an error's box, with 1
# after a warning's (no sound output). With a terminal on standard error
# (run under script(1)) no box opens: the game ends by itself with 100.
#
# SDL's box sets no class hint, which xdotool's search trips over, so a tiny
# Xlib helper built here finds the box by its title and closes it the way a
# window manager's close button does (WM_DELETE_WINDOW).
#
# Usage: bash message_box_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
GAME="$BUILD_DIR/blockwell"
source "$(dirname "$0")/../lib/xserver.sh"
x_require
command -v script >/dev/null || x_missing "script is not installed (apt-get install bsdutils)"
command -v setsid >/dev/null || x_missing "setsid is not installed (apt-get install util-linux)"

cat >"$WORK/box.c" <<'EOF_C'
/* box find TITLE: prints the top-level window of that title, or fails.
   box close WINDOW: asks it to close. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  Display* d = XOpenDisplay(NULL);
  if (!d) return 2;
  if (strcmp(argv[1], "close") == 0) {
    XEvent e = {0};
    e.xclient.type = ClientMessage;
    e.xclient.window = (Window)strtoul(argv[2], NULL, 0);
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
    XSync(d, False);
    return 0;
  }
  Window root, parent, *children = NULL;
  unsigned int n = 0;
  int found = 1;
  Atom name = XInternAtom(d, "_NET_WM_NAME", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
  XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n);
  for (unsigned int i = 0; i < n && found; ++i) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* value = NULL;
    if (XGetWindowProperty(d, children[i], name, 0, 256, False, utf8, &type, &format, &count, &after, &value) ==
            Success &&
        value && strcmp((char*)value, argv[2]) == 0) {
      printf("0x%lx\n", children[i]);
      found = 0;
    }
    if (value) XFree(value);
  }
  if (children) XFree(children);
  XCloseDisplay(d);
  return found;
}
EOF_C
cc -o "$WORK/box" "$WORK/box.c" -lX11 2>"$WORK/cc.log" || { cat "$WORK/cc.log"; fail "the helper does not build"; exit 1; }

x_start
mkdir "$WORK/run"
head -c 100 "$BUILD_DIR/his.dat" >"$WORK/run/his.dat"
cp "$BUILD_DIR/endless.mod" "$WORK/run/"

# Standard error a file: the box opens and the game waits for it.
(cd "$WORK/run" && SDL_AUDIODRIVER=dummy exec "${EMULATOR[@]}" "$GAME" </dev/null >"$WORK/out.log" 2>"$WORK/err.log") &
GAME_PID=$!
BOX=""
for _ in $(seq 100); do
  BOX=$("$WORK/box" find blockwell) && break
  sleep 0.1
done
if [ -z "$BOX" ]; then
  fail "no message box appeared"
else
  sleep 0.3
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game did not wait for the box"
  # A picture of it to look at, where ImageMagick is there.
  command -v import >/dev/null && import -window root "$BUILD_DIR/message_box.png" 2>/dev/null
  "$WORK/box" close "$BOX"
fi
for _ in $(seq 100); do
  kill -0 "$GAME_PID" 2>/dev/null || break
  sleep 0.1
done
wait "$GAME_PID"
code=$?
GAME_PID=""
[ "$code" = 100 ] || fail "exit code $code, not 100"
grep -q '^Runtime error 100 ' "$WORK/err.log" || fail "no report on stderr: $(cat "$WORK/err.log")"
grep -q "^$WORK/run/his.dat: shorter than the 170 bytes" "$WORK/err.log" || fail "no second line naming the file"

# A signal while a box is up closes it and ends the game at once: with the
# error's own code after an error's box, by the way out (1) after a
# warning's, which would have let the game run.
#   case        his.dat   audio driver     box     exit code
SIGNAL_CASES="
short-table  short     dummy            error   100
no-table     none      dummy            error   2
no-sound     blank     no-such-driver   warning 1
"
while read -r label table audio kind want; do
  [ -n "$label" ] || continue
  rm -rf "$WORK/sig" && mkdir "$WORK/sig"
  cp "$BUILD_DIR/endless.mod" "$WORK/sig/"
  case $table in
    short) head -c 100 "$BUILD_DIR/his.dat" >"$WORK/sig/his.dat" ;;
    blank) cp "$BUILD_DIR/his.dat" "$WORK/sig/" ;;
  esac
  (cd "$WORK/sig" && SDL_AUDIODRIVER=$audio exec "${EMULATOR[@]}" "$GAME" --sound-device 1 </dev/null >"$WORK/out.log" 2>"$WORK/err.log") &
  GAME_PID=$!
  BOX=""
  for _ in $(seq $((100 * EMULATOR_PATIENCE))); do
    BOX=$("$WORK/box" find blockwell) && break
    sleep 0.1
  done
  if [ -z "$BOX" ]; then
    fail "$label: no $kind box appeared"
    kill -KILL "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
    continue
  fi
  sleep 0.3
  kill -TERM "$GAME_PID"
  # Soon: a box that held the signal off would wait forever.
  for _ in $(seq $((50 * EMULATOR_PATIENCE))); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$GAME_PID" 2>/dev/null; then
    fail "$label: still running 5 s after SIGTERM with its $kind box up"
    kill -KILL "$GAME_PID" 2>/dev/null
  fi
  wait "$GAME_PID"
  code=$?
  GAME_PID=""
  [ "$code" = "$want" ] || fail "$label: exit code $code after SIGTERM, not $want"
  # The box went with it: no window of that title is left on the server.
  sleep 0.2
  "$WORK/box" find blockwell >/dev/null && fail "$label: the $kind box stayed up after the game ended"
done <<<"$SIGNAL_CASES"

# A settings file with a line the game cannot take: the line is named on
# stderr, and in a box the game waits on; once it is closed the game goes
# on, its window opens.
mkdir "$WORK/settings"
cp "$BUILD_DIR/his.dat" "$BUILD_DIR/endless.mod" "$WORK/settings/"
printf '# mine\npicture = sharp\n' >"$WORK/settings/bad.ini"
(cd "$WORK/settings" && SDL_AUDIODRIVER=dummy exec "${EMULATOR[@]}" "$GAME" --settings bad.ini --sound-device 1 </dev/null \
  >"$WORK/settings.out" 2>"$WORK/settings.err") &
GAME_PID=$!
BOX=""
for _ in $(seq 100); do
  BOX=$("$WORK/box" find "blockwell: settings") && break
  sleep 0.1
done
if [ -z "$BOX" ]; then
  fail "no message box for the settings"
else
  sleep 0.3
  xdotool search --name '^blockwell$' >/dev/null 2>&1 && fail "the game's window opened before the box was read"
  command -v import >/dev/null && import -window root "$BUILD_DIR/settings_box.png" 2>/dev/null
  "$WORK/box" close "$BOX"
  timeout 20 xdotool search --sync --name '^blockwell$' >/dev/null 2>&1 || fail "the game did not go on after the box"
fi
kill -INT "$GAME_PID" 2>/dev/null
wait "$GAME_PID"
GAME_PID=""
grep -qx "blockwell: bad.ini:2: picture takes smooth or pixels, not 'sharp'; picture keeps its default" \
  "$WORK/settings.err" || fail "the settings' line was not named on stderr: $(cat "$WORK/settings.err")"

# Standard error a terminal: no box, the game ends by itself. script(1)
# gives it a terminal of its own, in a session of its own (setsid) with
# nothing to read: run from a terminal, the caller's would otherwise stop
# it as a background job reading or setting it.
(cd "$WORK/run" && SDL_AUDIODRIVER=dummy timeout 20 setsid --wait script -qec "$EMULATOR_WORDS'$GAME' </dev/null" /dev/null \
  </dev/null >"$WORK/tty.log" 2>&1)
code=$?
if [ "$code" = 124 ]; then
  # Either a box waited or the terminal never let the game go on.
  if "$WORK/box" find blockwell >/dev/null; then
    fail "at a terminal: a box opened and waited (the report belongs on the terminal alone)"
  else
    fail "at a terminal: no end within 20 s, and no box up: $(tr -d '\r' <"$WORK/tty.log" | head -3)"
  fi
else
  [ "$code" = 100 ] || fail "at a terminal: exit code $code, not 100: $(tr -d '\r' <"$WORK/tty.log" | head -3)"
fi
grep -q 'Runtime error 100 ' "$WORK/tty.log" || fail "at a terminal: no report"

finish
