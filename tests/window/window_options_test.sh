#!/bin/bash
# The command line and pause when inactive, with the real game:
#   - --help, --version, a bad option (usage on stderr, 64, no window) and
#     --sound-device 255 (exit 1, no question asked, no window)
#   - F12 writes into BLOCKWELL_PICTURES and says the picture's full path
#   - under a window manager (openbox; an X server without one has nobody
#     to make a window full screen or minimise it): --fullscreen opens the
#     window over the whole screen, and a game minimised for 15 s and
#     restored loses no play time and plays no music meanwhile; with
#     --no-pause-when-inactive it does both.
#     The play time is read from the table the lost game is saved to.
#
# Usage: bash window_options_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
source "$(dirname "$0")/../lib/xserver.sh"
source "$(dirname "$0")/../lib/window_game.sh"
x_require
command -v openbox >/dev/null || x_missing "openbox is not installed (apt-get install openbox)"
GAME="$BUILD_DIR/blockwell"

# ---- Before any window: the options that end the program at once.
"${EMULATOR[@]}" "$GAME" --help >"$WORK/help.out" 2>"$WORK/help.err"
[ $? = 0 ] && grep -q -- '--sound-device' "$WORK/help.out" && [ ! -s "$WORK/help.err" ] || fail "--help"
"${EMULATOR[@]}" "$GAME" --version >"$WORK/version.out" 2>&1
[ $? = 0 ] && grep -qx 'blockwell [0-9.]*' "$WORK/version.out" || fail "--version: $(cat "$WORK/version.out")"
DISPLAY=:9999 "${EMULATOR[@]}" "$GAME" --full-screen >"$WORK/bad.out" 2>"$WORK/bad.err"
code=$?
[ "$code" = 64 ] || fail "an unknown option ended with $code, not 64"
[ ! -s "$WORK/bad.out" ] && grep -q "unknown option '--full-screen'" "$WORK/bad.err" && grep -q '^Usage:' "$WORK/bad.err" ||
  fail "an unknown option: not the fault and the usage on stderr"
grep -q 'display' "$WORK/bad.err" && fail "the game tried to open a window after a bad option"
mkdir -p "$WORK/quiet" && cp "$BUILD_DIR/his.dat" "$BUILD_DIR/endless.mod" "$WORK/quiet/"
# On a terminal the question would be asked; script(1) gives it one, in a
# session of its own with nothing to read, whatever terminal the caller has.
if command -v script >/dev/null && command -v setsid >/dev/null; then
  (cd "$WORK/quiet" && setsid --wait script -qec "$EMULATOR_WORDS'$GAME' --sound-device 255" /dev/null </dev/null \
    >"$WORK/quiet.out" 2>&1)
else
  (cd "$WORK/quiet" && "${EMULATOR[@]}" "$GAME" --sound-device 255 </dev/null >"$WORK/quiet.out" 2>&1)
fi
code=$?
[ "$code" = 1 ] || fail "--sound-device 255 ended with $code, not 1"
[ -s "$WORK/quiet.out" ] && fail "--sound-device 255 printed: $(head -3 "$WORK/quiet.out")"

x_start

# Starts the game in a folder $WORK/$1 of its own with the options after,
# once its window shows: GAME_PID and WINDOW. The folder's table has its
# last entry at -1 points, so that a lost game of none still takes a place.
start_game() {
  local dir="$WORK/$1"
  shift
  mkdir -p "$dir" && table_with_a_free_place "$dir"
  (cd "$dir" && SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} exec ${GAME_WRAP:+"$GAME_WRAP"} "${EMULATOR[@]}" "$GAME" --sound-device 1 "$@" </dev/null >out.log 2>err.log) &
  GAME_PID=$!
  WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^blockwell$' 2>/dev/null | head -1)
}
stop_game() {
  kill -INT "$GAME_PID"
  wait "$GAME_PID"
  GAME_PID=""
}

# ---- F12: the picture where BLOCKWELL_PICTURES says, its full path on the
# terminal; a setting that is no absolute path is said and not taken.
# F12 at the title of a game in folder $1, BLOCKWELL_PICTURES set to $2.
picture_at_title() {
  mkdir -p "$WORK/$1/pictures"
  BLOCKWELL_PICTURES="$2" start_game "$1"
  xdotool key --window "$WINDOW" F12
  # Until the game has said where the picture went, or why it could not.
  for _ in $(seq $((100 * EMULATOR_PATIENCE))); do
    grep -q 'picture written to' "$WORK/$1/out.log" || grep -q 'cannot' "$WORK/$1/err.log" && break
    sleep 0.1
  done
  stop_game
}
picture_at_title named "$WORK/named/pictures/"
[ -s "$WORK/named/pictures/blockwell-0000.png" ] || fail "F12 wrote nothing into BLOCKWELL_PICTURES"
grep -qx "blockwell: picture written to $WORK/named/pictures/blockwell-0000.png" "$WORK/named/out.log" ||
  fail "F12 did not say where the picture went: $(cat "$WORK/named/out.log")"
picture_at_title refused "pictures"
[ -s "$WORK/refused/blockwell-0000.png" ] || fail "with a refused setting F12 wrote nothing into the current folder"
grep -q "BLOCKWELL_PICTURES is not an absolute path" "$WORK/refused/err.log" ||
  fail "a relative BLOCKWELL_PICTURES was taken without a word"
grep -qx "blockwell: picture written to $WORK/refused/blockwell-0000.png" "$WORK/refused/out.log" ||
  fail "F12 did not give the picture's full path: $(cat "$WORK/refused/out.log")"
# A folder not there yet is made by the first picture; one that cannot be
# made or written says why, in the system's words.
picture_at_title made "$WORK/made/new/pictures"
[ -s "$WORK/made/new/pictures/blockwell-0000.png" ] || fail "F12 did not make the pictures folder: $(cat "$WORK/made/err.log")"
touch "$WORK/a-file"
picture_at_title blocked "$WORK/a-file/pictures"
grep -qx "blockwell: cannot make the pictures folder $WORK/a-file/pictures: Not a directory" "$WORK/blocked/err.log" ||
  fail "a pictures folder that cannot be made: $(cat "$WORK/blocked/err.log")"
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
  # The game in a mount namespace of its own, its pictures folder a
  # read-only filesystem there.
  mkdir -p "$WORK/read-only/pictures"
  printf '#!/bin/sh\nexec unshare -m sh -c %s "%s" "$@"\n' \
    "'mount -t tmpfs -o ro none \"\$0\" && exec \"\$@\"'" "$WORK/read-only/pictures" >"$WORK/read-only.sh"
  chmod +x "$WORK/read-only.sh"
  GAME_WRAP="$WORK/read-only.sh" picture_at_title read-only "$WORK/read-only/pictures"
  grep -qx "blockwell: cannot write $WORK/read-only/pictures/blockwell-0000.png: Read-only file system" \
    "$WORK/read-only/err.log" || fail "a pictures folder that cannot be written: $(cat "$WORK/read-only/err.log")"
fi

# ---- Under a window manager.
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
trap 'kill "$WM_PID" 2>/dev/null; x_cleanup' EXIT
# The window manager is up once it names itself on the root window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

# ---- --fullscreen: the window manager makes the window the whole screen.
start_game full --fullscreen
for _ in $(seq $((50 * EMULATOR_PATIENCE))); do
  geometry=$(xdotool getwindowgeometry "$WINDOW" 2>/dev/null | sed -n 's/.*Geometry: //p')
  [ "$geometry" = 1024x768 ] && break
  sleep 0.1
done
import -window "$WINDOW" "$WORK/full/window.png"
[ "$geometry" = 1024x768 ] || fail "--fullscreen opened a window of ${geometry:-no size}, not the 1024x768 screen"
stop_game

# ---- Pause when inactive.
# Plays a game in folder $1 with the options after: 2 s of play, 15 s
# minimised, then drops to a top-out and a blank name. Prints the seconds
# played, and how many bytes of sound other than silence came out while it
# was minimised (SDL's disk driver writes the sound to a file as it plays).
play_minimised() {
  local dir="$WORK/$1"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/sound.raw" start_game "$@"
  # (The waits' failures to stderr: this one's output is its figures.)
  xdotool key --window "$WINDOW" space
  wait_for_screen menu >&2
  xdotool key --window "$WINDOW" Return
  wait_for_well has_a_block >&2  # the game screen's opening is over
  sleep 2                        # 2 s of play
  import -window "$WINDOW" "$dir/before.png"
  xdotool windowminimize "$WINDOW"
  sleep 1  # what was on its way to the output when the music paused
  local from
  from=$(stat -c %s "$dir/sound.raw")
  sleep 14
  local to
  to=$(stat -c %s "$dir/sound.raw")
  xdotool windowactivate "$WINDOW" 2>/dev/null
  sleep 0.3
  import -window "$WINDOW" "$dir/after.png"
  for _ in $(seq $((200 * EMULATOR_PATIENCE))); do
    xdotool key --window "$WINDOW" 2
    sleep 0.3
    shows_screen entry && break
  done
  xdotool key --window "$WINDOW" Return
  # Until the blank name is saved over the free place's -1 points.
  for _ in $(seq $((100 * EMULATOR_PATIENCE))); do
    [ "$(od -An -tx1 -j $((17 * 9 + 8)) -N 4 "$dir/his.dat" | tr -d ' ')" != ffffffff ] && break
    sleep 0.1
  done
  stop_game
  # The disk driver says what it is on stderr; anything else is shown.
  grep -v -e 'SDL disk i/o audio driver' -e 'Writing to file' "$dir/err.log" >"$dir/err.rest"
  [ -s "$dir/err.rest" ] && echo "$NAME: stderr of $dir: $(head -3 "$dir/err.rest")" >&2
  # Entry 10: minutes (byte 12) and seconds (byte 13) of play.
  od -An -tu1 -j $((17 * 9 + 12)) -N 2 "$dir/his.dat" | awk '{ printf "%d ", $1 * 60 + $2 }'
  tail -c +$((from + 1)) "$dir/sound.raw" | head -c $((to - from)) | tr -d '\0' | wc -c
}

read -r held held_sound <<<"$(play_minimised paused)"
read -r running running_sound <<<"$(play_minimised running --no-pause-when-inactive)"
echo "$NAME: minimised and paused: $held s played, $held_sound bytes of sound meanwhile;" \
  "minimised and running on: $running s, $running_sound bytes"
[ "$held" -lt 12 ] || fail "the minimised game's clock ran on: $held s of play"
[ "$held_sound" = 0 ] || fail "the minimised game's music played on"
[ "$running" -ge 15 ] || fail "with --no-pause-when-inactive the clock stood still ($running s): was it minimised?"
[ "$running_sound" -gt 0 ] || fail "with --no-pause-when-inactive the music stood still too"

# KEEP_PICTURES=DIR keeps the window's pictures for a look.
[ -n "${KEEP_PICTURES:-}" ] && mkdir -p "$KEEP_PICTURES" &&
  for f in full/window paused/before paused/after running/before running/after named/pictures/blockwell-0000; do
    [ -e "$WORK/$f.png" ] && cp "$WORK/$f.png" "$KEEP_PICTURES/$(echo "$f" | tr / -).png"
  done
finish
