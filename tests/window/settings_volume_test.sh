#!/bin/bash
# The music's own volume, measured on the sound output: SDL's disk driver
# writes what the game plays to a file. Three runs of the title at
# music_volume 100, 50 and 0 play the same music from its start, so their
# samples can be set side by side: at 50 each is half the one at 100 (the
# amplitude halved, rounded toward zero), at 0 every one is silent. A busy
# or emulated machine may start the music later in one run than in another,
# so the runs are set side by side from the first frame at 100 with a sample
# of 256 or more either way, which at 50 is the first with 128 or more.
#
# Usage: bash settings_volume_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
source "$(dirname "$0")/../lib/xserver.sh"
x_require
cp "$BUILD_DIR/his.dat" "$BUILD_DIR/endless.mod" "$WORK/"

x_start

# Two seconds of the music (stereo, 10000 frames a second): the same span
# of it from each run, sample by sample.
samples=40000
# The first sample of a frame (two samples) at or over LOUD either way.
music_start() { # FILE LOUD
  od -An -v -td2 -w4 "$1" | awk -v loud="$2" '
    { for (i = 1; i <= 2; i++) if ($i >= loud || -$i >= loud) { print 2 * (NR - 1); exit } }'
}
# Whether FILE holds two seconds of music from its start (at 0, from the
# file's start: no sample there is loud).
played_enough() { # FILE VOLUME
  local size start=0
  size=$(stat -c %s "$1" 2>/dev/null) || return 1
  case $2 in
    100) start=$(music_start "$1" 256) ;;
    50) start=$(music_start "$1" 128) ;;
  esac
  [ -n "$start" ] && [ "$size" -ge $(((samples + start) * 2)) ]
}
play_title() { # VOLUME: the title's music into $WORK/VOLUME.raw
  printf 'music_volume = %s\n' "$1" >"$WORK/$1.ini"
  (cd "$WORK" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/$1.raw" \
    exec "${EMULATOR[@]}" "$BUILD_DIR/blockwell" --settings "$1.ini" --sound-device 1 </dev/null >"$1.out" 2>"$1.err") &
  GAME_PID=$!
  # Until the music has played long enough to be set beside the others.
  for _ in $(seq $((300 * EMULATOR_PATIENCE))); do
    played_enough "$WORK/$1.raw" "$1" && break
    sleep 0.1
  done
  kill -INT "$GAME_PID"
  wait "$GAME_PID"
  GAME_PID=""
  grep -v -e 'SDL disk i/o audio driver' -e 'Writing to file' "$WORK/$1.err" >"$WORK/$1.rest"
  [ -s "$WORK/$1.rest" ] && fail "stderr at $1: $(head -3 "$WORK/$1.rest")"
}
for v in 100 50 0; do play_title "$v"; done

start100=$(music_start "$WORK/100.raw" 256)
start50=$(music_start "$WORK/50.raw" 128)
[ -n "$start100" ] && [ -n "$start50" ] || fail "no music at 100 or at 50"
for run in "100 ${start100:-0}" "50 ${start50:-0}" "0 0"; do
  set -- $run
  [ "$(stat -c %s "$WORK/$1.raw")" -ge $(((samples + $2) * 2)) ] || fail "the run at $1 played less than two seconds of music"
  tail -c +$(($2 * 2 + 1)) "$WORK/$1.raw" | head -c $((samples * 2)) | od -An -v -td2 -w2 | tr -d ' ' >"$WORK/$1.txt"
done
paste "$WORK/100.txt" "$WORK/50.txt" "$WORK/0.txt" | awk -v name="$NAME" '
  { n++
    loud = $1 < 0 ? -$1 : $1; if (loud > peak) peak = loud
    if ($2 != int($1 * 50 / 100)) { if (!half++) first = n ": " $1 " at 100 but " $2 " at 50" }
    if ($3 != 0) silent++ }
  END {
    printf "%s: %d samples, the loudest %d at volume 100\n", name, n, peak
    if (peak < 1000) { print name ": FAIL: the music at 100 is hardly audible"; exit 1 }
    if (half) { printf "%s: FAIL: %d samples at 50 are not half those at 100 (the first, sample %s)\n", name, half, first; exit 1 }
    if (silent) { printf "%s: FAIL: %d samples at 0 are not silent\n", name, silent; exit 1 } }' || status=1

finish
