#!/bin/bash
# A replay watched in the real window (Xvfb), on both picture paths: paused
# at a given tick (--pause-at), the window, sampled at the centre of every
# game pixel, is the headless platform's snap of the replay at that tick;
# Esc leaves with exit code 0. Played at 8 times (Right three times) it ends
# with the same verdict and figures as played at its own pace.
#
# Usage: bash replay_watch_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
source "$(dirname "$0")/../lib/xserver.sh"
x_require
command -v import >/dev/null || x_missing "ImageMagick is not installed (apt-get install imagemagick)"
x_compare_helper

# A game played on the headless machine and kept as a replay.
mkdir -p "$WORK/run"
cp "$BUILD_DIR/his.dat" "$BUILD_DIR/endless.mod" "$WORK/run/"
{
  echo "replays on"
  echo "seed 11"
  printf 'wait 1500\nkey Enter\nwait 1000\nkey Enter\nwait 4000\n'
  for i in $(seq 12); do printf 'key Left\nwait 300\nkey Up\nwait 600\nkey Right\nwait 900\nkey 2\nwait 400\n'; done
  printf 'wait 20000\n'
} >"$WORK/run/game.txt"
(cd "$WORK/run" && "${EMULATOR[@]}" "$BUILD_DIR/blockwell-script" game.txt >/dev/null 2>&1)
REPLAY=$(ls "$WORK"/run/replays/*.bwreplay 2>/dev/null | head -1)
[ -n "$REPLAY" ] || { echo "$NAME: FAIL: no replay was kept"; exit 1; }

x_start
# Three ticks through the game; under an emulator two, the renderer's
# picture there coming many times slower than the game's pace.
ticks=(30 120 260)
[ ${#EMULATOR[@]} -gt 0 ] && ticks=(30 120)
for path in software renderer; do
  for tick in "${ticks[@]}"; do
    "${EMULATOR[@]}" "$BUILD_DIR/blockwell-script" --verify --snap-at "$tick" "$WORK/snap.png" "$REPLAY" >/dev/null
    convert "$WORK/snap.png" -depth 8 "$WORK/snap.ppm"
    (cd "$WORK/run" && BLOCKWELL_PICTURE=$path SDL_AUDIODRIVER=dummy exec "${EMULATOR[@]}" "$BUILD_DIR/blockwell" --watch \
      --pause-at "$tick" "$REPLAY" </dev/null >"$WORK/out.log" 2>"$WORK/err.log") &
    GAME_PID=$!
    WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^blockwell$' 2>/dev/null | head -1)
    [ -n "$WINDOW" ] || { fail "$path, tick $tick: no window"; continue; }
    # The opening takes three seconds, the ticks 55 ms each: then it stands.
    wrong=""
    for _ in $(seq $((120 * EMULATOR_PATIENCE))); do
      timeout 10 import -silent -window "$WINDOW" -depth 8 "$WORK/window.ppm" 2>/dev/null &&
        wrong=$("$WORK/compare" "$WORK/window.ppm" "$WORK/snap.ppm") && [ "$wrong" = 0 ] && break
      sleep 0.25
    done
    if [ "$wrong" = 0 ]; then
      # Paused: still the same a second later.
      sleep 1
      timeout 10 import -silent -window "$WINDOW" -depth 8 "$WORK/window.ppm" 2>/dev/null
      wrong=$("$WORK/compare" "$WORK/window.ppm" "$WORK/snap.ppm")
      [ "$wrong" = 0 ] || fail "$path, tick $tick: the picture moved on after the pause ($wrong pixels)"
    else
      fail "$path, tick $tick: ${wrong:-all} of the 64000 game pixels differ from the headless snap"
      convert "$WORK/window.ppm" "$BUILD_DIR/replay-watch-$path-$tick.png" 2>/dev/null
    fi
    x_leave_watcher "$path, tick $tick"
  done
done

# At 8 times its pace, to its end: the same verdict as the headless one.
want=$("${EMULATOR[@]}" "$BUILD_DIR/blockwell-script" --verify "$REPLAY")
(cd "$WORK/run" && SDL_AUDIODRIVER=dummy BLOCKWELL_TRACE="$WORK/trace" exec "${EMULATOR[@]}" "$BUILD_DIR/blockwell" \
  --watch "$REPLAY" </dev/null >"$WORK/out.log" 2>"$WORK/err.log") &
GAME_PID=$!
WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^blockwell$' 2>/dev/null | head -1)
if [ -n "$WINDOW" ]; then
  # The keys once the replay shows its first picture.
  for _ in $(seq $((100 * EMULATOR_PATIENCE))); do
    grep -q '^first-present ' "$WORK/trace" 2>/dev/null && break
    sleep 0.1
  done
  for _ in 1 2 3; do xdotool key --window "$WINDOW" Right; sleep 0.1; done
  for _ in $(seq $((600 * EMULATOR_PATIENCE))); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  wait "$GAME_PID"
  code=$?
  GAME_PID=""
  [ "$code" = 0 ] || fail "at 8 times: exit code $code, not 0"
  [ "$(cat "$WORK/out.log")" = "$want" ] || fail "at 8 times: '$(cat "$WORK/out.log")', not '$want'"
  [ -s "$WORK/err.log" ] && fail "at 8 times: stderr: $(head -3 "$WORK/err.log")"
else
  fail "at 8 times: no window"
fi
finish
