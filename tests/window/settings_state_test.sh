#!/bin/bash
# What the game remembers from one run to the next, with the real game
# under a window manager (openbox), settings and state in the usual XDG
# place:
#   1. a first run makes blockwell.ini, every setting commented out; the
#      window is made 800 x 600 and Alt+Enter turns full screen on; the
#      menu's block style, background style and start level are changed
#      and the menu left by EXIT. blockwell.state then holds all of it.
#   2. the next run opens in full screen, and EXIT at once keeps the
#      choices it started with: they were the last run's.
#   3. --fresh starts from the first values (11, 2, 0) in a window.
#   4. the file's "fullscreen = no" wins over the full screen remembered,
#      and the window has the size the first run left.
#   5. a damaged state file is ignored with one line, and replaced.
#
# Usage: bash settings_state_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
source "$(dirname "$0")/../lib/xserver.sh"
x_require
command -v openbox >/dev/null || x_missing "openbox is not installed (apt-get install openbox)"
GAME="$BUILD_DIR/blockwell"
FOLDER="$XDG_CONFIG_HOME/blockwell"
STATE="$FOLDER/blockwell.state"
cp "$BUILD_DIR/his.dat" "$BUILD_DIR/endless.mod" "$WORK/"

x_start
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
trap 'kill "$WM_PID" 2>/dev/null; x_cleanup' EXIT
# The window manager is up once it names itself on the root window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

start_game() { # OPTIONS...: GAME_PID, WINDOW
  (cd "$WORK" && SDL_AUDIODRIVER=dummy exec "${EMULATOR[@]}" "$GAME" --sound-device 1 "$@" </dev/null >out.log 2>err.log) &
  GAME_PID=$!
  WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^blockwell$' 2>/dev/null | head -1)
  [ -n "$WINDOW" ] || { echo "$NAME: FAIL: no window"; cat "$WORK/err.log"; exit 1; }
}
press() { # KEY [TIMES]
  for _ in $(seq "${2:-1}"); do
    xdotool key --window "$WINDOW" "$1"
    sleep 0.15
  done
}
geometry() { xdotool getwindowgeometry "$WINDOW" 2>/dev/null | sed -n 's/.*Geometry: //p'; }
# The window's geometry once it is WANT (the window manager's full screen
# comes a moment after the window), or as it stays after a while.
settled_geometry() { # WANT
  for _ in $(seq $((50 * EMULATOR_PATIENCE))); do
    [ "$(geometry)" = "$1" ] && break
    sleep 0.1
  done
  geometry
}
# The title, then the menu; EXIT is one Up from START.
# The menu shows once the background is drawn beside its panel (the
# title has none there); its line's colours follow the start level, so no
# snap of one menu fits every run. The windows here are all 4:3.
menu_up() {
  local size w h
  size=$(geometry)
  w=${size%x*} h=${size#*x}
  import -silent -window "$WINDOW" "$WORK/window.png" 2>/dev/null &&
    convert "$WORK/window.png" -crop "$((w * 15 / 320))x$((h * 160 / 200))+$((w / 320))+$((h * 20 / 200))" \
      -colorspace gray -format '%[fx:mean > 0.1]' info: 2>/dev/null | grep -qx 1
}
to_menu() {
  press space
  for _ in $(seq $((300 * EMULATOR_PATIENCE))); do
    menu_up && return 0
    sleep 0.1
  done
  fail "the window never showed the menu"
}
leave_by_exit() {
  press Up
  press Return
  for _ in $(seq 50); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  wait "$GAME_PID"
  local code=$?
  GAME_PID=""
  [ "$code" = 1 ] || fail "$1: EXIT ended with $code, not 1"
}
menu_kept() { grep -c -x -e "block_style = $1" -e "background_style = $2" -e "start_level = $3" "$STATE" 2>/dev/null; }

# ---- 1. A first run.
start_game
[ -f "$FOLDER/blockwell.ini" ] || fail "no blockwell.ini made in \$XDG_CONFIG_HOME/blockwell"
grep -q '^# music_volume = 100$' "$FOLDER/blockwell.ini" || fail "blockwell.ini is not the commented defaults"
[ "$(stat -c %a "$FOLDER")" = 700 ] || fail "the settings' folder is open to others: $(stat -c %a "$FOLDER")"
xdotool windowsize --sync "$WINDOW" 800 600
press alt+Return
[ "$(settled_geometry 1024x768)" = 1024x768 ] || fail "Alt+Enter did not make the window the whole screen: $(geometry)"
grep -qx 'fullscreen = yes' "$STATE" 2>/dev/null || fail "Alt+Enter was not kept at once: $(cat "$STATE" 2>&1)"
to_menu
press Down
press Right      # block style 12
press Down
press Left       # background style 1
press Down
press Right 3    # start level 3
press Up 3
leave_by_exit "the first run"
[ "$(menu_kept 12 1 3)" = 3 ] || fail "the menu's choices were not kept: $(cat "$STATE" 2>&1)"
grep -qx 'window = 800x600' "$STATE" || fail "the window's size was not kept: $(cat "$STATE")"
cp "$FOLDER/blockwell.ini" "$WORK/ini.before"

# ---- 2. The next run.
start_game
[ "$(settled_geometry 1024x768)" = 1024x768 ] || fail "the next run did not open in full screen: $(geometry)"
to_menu
leave_by_exit "the next run"
[ "$(menu_kept 12 1 3)" = 3 ] || fail "the next run did not start with the last run's choices: $(cat "$STATE")"
cmp -s "$FOLDER/blockwell.ini" "$WORK/ini.before" || fail "blockwell.ini was written again"

# ---- 3. --fresh.
start_game --fresh
[ "$(settled_geometry 960x720)" = 960x720 ] || fail "--fresh did not open the usual window: $(geometry)"
to_menu
leave_by_exit "--fresh"
[ "$(menu_kept 11 2 0)" = 3 ] || fail "--fresh did not start from 11, 2 and 0: $(cat "$STATE")"

# ---- 4. The file's fullscreen over the one remembered.
printf 'fullscreen = yes\nwindow = 800x600\nblock_style = 11\nbackground_style = 2\nstart_level = 0\n' >"$STATE"
printf 'fullscreen = no\n' >"$FOLDER/blockwell.ini"
start_game
[ "$(settled_geometry 800x600)" = 800x600 ] || fail "with fullscreen = no: not the 800 x 600 window left: $(geometry)"
to_menu
leave_by_exit "fullscreen = no"
# And the command line over the file.
start_game --fullscreen
[ "$(settled_geometry 1024x768)" = 1024x768 ] || fail "--fullscreen did not win over the file: $(geometry)"
to_menu
leave_by_exit "--fullscreen"

# ---- 5. A damaged state file.
printf 'block_style = 4\nbackground_style = 4\nstart_le' >"$STATE"
start_game
to_menu
leave_by_exit "a damaged state"
[ "$(grep -c . "$WORK/err.log")" = 1 ] && grep -q "blockwell.state is damaged (line 3 is 'start_le')" "$WORK/err.log" ||
  fail "a damaged state was not said in one line: $(cat "$WORK/err.log")"
[ "$(menu_kept 11 2 0)" = 3 ] || fail "after a damaged state: not the first values, or not written anew: $(cat "$STATE")"
ls "$FOLDER" | grep -q '\.new-' && fail "a new file was left behind: $(ls "$FOLDER")"

finish
