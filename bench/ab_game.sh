#!/bin/bash
# Two builds of the game side by side, alternating, under one private X
# server: a game waiting for keys, the game's and the X server's processor
# time over 20 s, four rounds each. For a change whose cost is smaller than
# bench/run.sh's run-to-run noise: the two are measured in the same minutes.
#
# Usage: bench/ab_game.sh BUILD_A BUILD_B   (release builds, e.g. build-bench/ of two trees)
#        AB_ARGS_B="--no-replays" bench/ab_game.sh build-bench build-bench
#                                           (one build, B with options of its own;
#                                           AB_ARGS_A likewise)
set -u
A=$(cd "${1:?first build}" && pwd)
B=$(cd "${2:?second build}" && pwd)
SECONDS_EACH=${BENCH_SECONDS:-20}
W=$(mktemp -d /tmp/blockwell-ab-XXXXXX)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$W/display" >/dev/null 2>&1 &
XP=$!
trap 'kill $XP 2>/dev/null; rm -rf "$W"' EXIT
for _ in $(seq 50); do [ -s "$W/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$W/display")"
TICK=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
for round in 1 2 3 4; do
  for side in A B; do
    build=$A args=${AB_ARGS_A:-}
    [ "$side" = B ] && build=$B args=${AB_ARGS_B:-}
    dir=$W/$side
    mkdir -p "$dir"
    cp "$build/endless.mod" "$dir/"
    "$build/make-blank-hisdat" "$dir/his.dat"
    (cd "$dir" && SDL_AUDIODRIVER=dummy exec "$build/blockwell" --sound-device 1 $args </dev/null >/dev/null 2>&1) &
    game=$!
    sleep 2
    win=$(xdotool search --name '^blockwell$' | head -1)
    xdotool key --window "$win" space
    sleep 3
    xdotool key --window "$win" Return
    sleep 4
    a=$(ticks $game) xa=$(ticks $XP)
    sleep "$SECONDS_EACH"
    b=$(ticks $game) xb=$(ticks $XP)
    python3 -c "print('$side round $round: game %.2f %%, server %.2f %%, total %.2f %% of a core' % \
      (($b - $a) / $TICK / $SECONDS_EACH * 100, ($xb - $xa) / $TICK / $SECONDS_EACH * 100, \
       ($b - $a + $xb - $xa) / $TICK / $SECONDS_EACH * 100))"
    kill -KILL $game
    wait $game 2>/dev/null
    sleep 0.5
  done
done
