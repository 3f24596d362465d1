#!/bin/bash
# Full screen on a bare X server (Xvfb at 1024 x 768, no window manager to
# take SDL's request): the game started with --fullscreen covers the
# screen, Alt+Enter brings its 960 x 720 window back and Alt+Enter again
# covers the screen again. Each time, on both picture paths, the window as
# the X server shows it, sampled at the centre of every game pixel (in the
# window's 4:3 rectangle), is the headless platform's snap of the same
# moment (the page of keys), pixel for pixel: nothing cut off, nothing
# drawn for a size the window does not have. What the game remembers for
# its next start is full screen and the window's size, not the screen's;
# the second path's run starts from what the first left.
#
# Usage: bash fullscreen_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
source "$(dirname "$0")/../lib/xserver.sh"
x_require
command -v import >/dev/null || x_missing "ImageMagick is not installed (apt-get install imagemagick)"

x_compare_helper

# The headless snap of the page of keys, and the same keys for the window.
mkdir -p "$WORK/headless"
cp "$BUILD_DIR/his.dat" "$BUILD_DIR/endless.mod" "$WORK/headless/"
(cd "$WORK/headless" && "${EMULATOR[@]}" "$BUILD_DIR/blockwell-script" "$SOURCE_DIR/tests/web/scripts/controls.txt" >/dev/null 2>&1)
[ -s "$WORK/headless/controls.png" ] || { echo "$NAME: FAIL: no headless snap"; exit 1; }
convert "$WORK/headless/controls.png" -depth 8 "$WORK/snap.ppm"
# And the menu just opened, for its first line alone (the pointer on
# START), which no seed and no style changes: the keys for the menu go only
# once it shows, however slowly a machine draws the title.
printf 'seed 4\nwait 1000\nkey Enter\nwait 600\nsnap menu.png\nlimit 3000\n' >"$WORK/headless/menu.txt"
(cd "$WORK/headless" && "${EMULATOR[@]}" "$BUILD_DIR/blockwell-script" menu.txt >/dev/null 2>&1)
[ -s "$WORK/headless/menu.png" ] || { echo "$NAME: FAIL: no headless snap of the menu"; exit 1; }
convert "$WORK/headless/menu.png" -depth 8 "$WORK/menu.ppm"
menu_line=(20 24 200 50)

x_start
mkdir -p "$WORK/run"
cp "$BUILD_DIR/his.dat" "$BUILD_DIR/endless.mod" "$WORK/run/"

# The window's size as the X server has it, and whether it shows the snap.
check() { # PATH WHEN WANTED_SIZE
  local geometry wrong=""
  # Until the window has its size and shows the snap, or a minute went by.
  for _ in $(seq $((600 * EMULATOR_PATIENCE))); do
    geometry=$(xwininfo -id "$WINDOW" 2>/dev/null | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
    [ "$geometry" = "$3" ] && import -silent -window "$WINDOW" -depth 8 "$WORK/window.ppm" 2>/dev/null &&
      wrong=$("$WORK/compare" "$WORK/window.ppm" "$WORK/snap.ppm") && [ "$wrong" = 0 ] && break
    sleep 0.1
  done
  [ "$geometry" = "$3" ] || fail "$1, $2: the window is ${geometry:-gone}, not $3"
  if [ "${wrong:-}" != 0 ]; then
    fail "$1, $2: ${wrong:-all} of the 64000 game pixels differ from the headless snap"
    convert "$WORK/window.ppm" "$BUILD_DIR/fullscreen-$1-$2.png" 2>/dev/null
  fi
}

for path in software renderer; do
  (cd "$WORK/run" && BLOCKWELL_PICTURE=$path SDL_AUDIODRIVER=dummy exec "${EMULATOR[@]}" "$BUILD_DIR/blockwell" --fullscreen \
    --sound-device 1 </dev/null >"$WORK/out.log" 2>"$WORK/err.log") &
  GAME_PID=$!
  WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^blockwell$' 2>/dev/null | head -1)
  if [ -z "$WINDOW" ]; then
    fail "$path: no window"
    continue
  fi
  # The keys of the headless script: the title (which takes its key once
  # its first sweep has run), the menu, CONTROLS.
  xdotool key --window "$WINDOW" Return
  menu=no
  for _ in $(seq $((50 * EMULATOR_PATIENCE))); do
    import -silent -window "$WINDOW" -depth 8 "$WORK/window.ppm" 2>/dev/null &&
      [ "$("$WORK/compare" "$WORK/window.ppm" "$WORK/menu.ppm" "${menu_line[@]}")" = 0 ] && menu=yes && break
    sleep 0.1
  done
  [ $menu = yes ] || fail "$path: the menu does not show after the title"
  for _ in 1 2 3 4 5; do xdotool key --window "$WINDOW" Down; done
  xdotool key --window "$WINDOW" Return
  check "$path" "started in full screen" 1024x768
  xdotool key --window "$WINDOW" alt+Return
  check "$path" "after Alt+Enter" 960x720
  xdotool key --window "$WINDOW" alt+Return
  check "$path" "after Alt+Enter again" 1024x768
  kill -INT "$GAME_PID"
  wait "$GAME_PID"
  code=$?
  GAME_PID=""
  [ "$code" = 1 ] || fail "$path: exit code $code, not 1"
  # What the next start takes: full screen, and the window's own size,
  # never the screen's it covered.
  state="$XDG_CONFIG_HOME/blockwell/blockwell.state"
  grep -qx "fullscreen = yes" "$state" || fail "$path: full screen is not remembered: $(grep fullscreen "$state")"
  grep -qx "window = 960x720" "$state" || fail "$path: the window's size remembered is $(grep window "$state")"
  [ -s "$WORK/err.log" ] && fail "$path: stderr: $(head -3 "$WORK/err.log")"
done
finish
