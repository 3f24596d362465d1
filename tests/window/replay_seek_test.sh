#!/bin/bash
# A replay sought in the real window (Xvfb), on both picture paths: opened
# with --at, then the watcher's seeks (PgUp, PgDn, ",", Home, End) back and
# forth across level-ups and special items; after each the window, sampled
# at the centre of every game pixel, is the headless platform's snap of the
# tick it lands on, and stays so (paused). Esc leaves with exit code 0.
# Opened at a time and played on to its end, the verdict is --verify's.
#
# Usage: bash replay_seek_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
source "$(dirname "$0")/../lib/xserver.sh"
x_require
command -v import >/dev/null || x_missing "ImageMagick is not installed (apt-get install imagemagick)"
x_compare_helper

REPLAY="$SOURCE_DIR/tests/fixtures/replays/ten-minutes.bwreplay"
# The fixture's last tick (its curtain's).
LAST=11638
mkdir -p "$WORK/run"
cp "$BUILD_DIR/his.dat" "$BUILD_DIR/endless.mod" "$WORK/run/"

# The snap of a tick, once.
snap() {
  [ -f "$WORK/snap-$1.ppm" ] && return
  "${EMULATOR[@]}" "$BUILD_DIR/blockwell-script" --verify --snap-at "$1" "$WORK/snap.png" "$REPLAY" >/dev/null
  convert "$WORK/snap.png" -depth 8 "$WORK/snap-$1.ppm"
}

# Waits for the window to show the snap of tick $2 (what: $1), then checks
# that it stands there.
shows() {
  local what=$1 tick=$2 wrong=""
  snap "$tick"
  for _ in $(seq $((80 * EMULATOR_PATIENCE))); do
    timeout 10 import -silent -window "$WINDOW" -depth 8 "$WORK/window.ppm" 2>/dev/null &&
      wrong=$("$WORK/compare" "$WORK/window.ppm" "$WORK/snap-$tick.ppm") && [ "$wrong" = 0 ] && break
    sleep 0.25
  done
  if [ "$wrong" != 0 ]; then
    fail "$what: ${wrong:-all} of the 64000 game pixels differ from the headless snap of tick $tick"
    convert "$WORK/window.ppm" "$BUILD_DIR/replay-seek-$tick.png" 2>/dev/null
    return
  fi
  sleep 0.5
  timeout 10 import -silent -window "$WINDOW" -depth 8 "$WORK/window.ppm" 2>/dev/null
  wrong=$("$WORK/compare" "$WORK/window.ppm" "$WORK/snap-$tick.ppm")
  [ "$wrong" = 0 ] || fail "$what: the picture moved on from tick $tick ($wrong pixels)"
}

x_start
# Each step: the keys pressed (their X names), and the tick it lands on.
# From --at 5400 (level 1): back over the level-up into an item, the end,
# back from it, the start, on into an item, a tick back twice, back past the
# start, on past the end. The runner snaps from tick 1: the start is seen a
# tick on.
steps=("Page_Up Page_Up Page_Up:4854" "End:$LAST" "Page_Up Page_Up:$((LAST - 364))" "Home period:1"
  "Page_Down Page_Down Page_Down Page_Down:729" "comma comma:727" "Page_Up Page_Up Page_Up Page_Up Page_Up period:1"
  "End Page_Down:$LAST")
# Under an emulator each seek plays the replay again many times slower, and
# the renderer's picture comes slower still: two steps, on the game's own
# stretch only (the renderer's path is held to the same pictures natively).
paths=(software renderer)
[ ${#EMULATOR[@]} -gt 0 ] && steps=("Page_Up Page_Up Page_Up:4854" "Home period:1") && paths=(software)
for path in "${paths[@]}"; do
  (cd "$WORK/run" && BLOCKWELL_PICTURE=$path SDL_AUDIODRIVER=dummy exec "${EMULATOR[@]}" "$BUILD_DIR/blockwell" --watch \
    --at 5400 "$REPLAY" </dev/null >"$WORK/out.log" 2>"$WORK/err.log") &
  GAME_PID=$!
  WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^blockwell$' 2>/dev/null | head -1)
  [ -n "$WINDOW" ] || { fail "$path: no window"; continue; }
  shows "$path, --at 5400" 5400
  for step in "${steps[@]}"; do
    keys=${step%%:*}
    tick=${step##*:}
    for key in $keys; do xdotool key --window "$WINDOW" "$key"; sleep 0.3; done
    shows "$path, $keys" "$tick"
  done
  x_leave_watcher "$path"
  [ -s "$WORK/out.log" ] && fail "$path: left before its end, yet printed: $(head -3 "$WORK/out.log")"
done

# Opened at 10:00, sought back a tick and on ten seconds, then played to
# its end as fast as it goes: the verdict of --verify.
want=$("${EMULATOR[@]}" "$BUILD_DIR/blockwell-script" --verify "$REPLAY")
(cd "$WORK/run" && SDL_AUDIODRIVER=dummy exec "${EMULATOR[@]}" "$BUILD_DIR/blockwell" --watch --at 10:00 "$REPLAY" \
  </dev/null >"$WORK/out.log" 2>"$WORK/err.log") &
GAME_PID=$!
WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^blockwell$' 2>/dev/null | head -1)
if [ -n "$WINDOW" ]; then
  shows "--at 10:00" 10910
  for key in comma Page_Down space Right Right Right Right; do xdotool key --window "$WINDOW" "$key"; sleep 0.3; done
  for _ in $(seq $((300 * EMULATOR_PATIENCE))); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  wait "$GAME_PID"
  code=$?
  GAME_PID=""
  [ "$code" = 0 ] || fail "to its end: exit code $code, not 0"
  [ "$(cat "$WORK/out.log")" = "$want" ] || fail "to its end: '$(cat "$WORK/out.log")', not '$want'"
  # Where each seek landed, and nothing else, on standard error.
  grep -qx "$REPLAY: at 10:00 (tick 10910)" "$WORK/err.log" || fail "--at 10:00 not told: $(head -3 "$WORK/err.log")"
  grep -qx "$REPLAY: at 9:59 (tick 10909)" "$WORK/err.log" || fail "',' not told: $(head -3 "$WORK/err.log")"
  grep -vqE '^.*: at [0-9]+:[0-9]{2} \(tick [0-9]+\)$' "$WORK/err.log" &&
    fail "to its end: stderr: $(grep -vE ': at [0-9]+:[0-9]{2} \(tick [0-9]+\)$' "$WORK/err.log" | head -3)"
else
  fail "to its end: no window"
fi
finish
