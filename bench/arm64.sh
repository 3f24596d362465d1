#!/bin/bash
# The headless game's speed under qemu-user: the arm64 build's
# blockwell-script beside the native build's, in the same run, each playing
# the games of bench/run.sh's headless figure (seed 1, 2, ... each a key
# for the title, Enter and a game to its loss, until ten virtual minutes
# add up). Prints, for each, the virtual time played, the wall time and the
# processor time (user + system, qemu's own translation included) of the
# whole processes, and how many times real time that is. Not part of the
# test run.
#
# Usage: bench/arm64.sh [NATIVE_BUILD_DIR] [ARM64_BUILD_DIR]
#        (default build/ and build-arm64/, the trees ./test.sh builds: the
#        same build type on both sides)
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
NATIVE=$(cd "${1:-$SRC/build}" && pwd)
ARM64=$(cd "${2:-$SRC/build-arm64}" && pwd)
EMULATOR=$(sed -n 's/^BLOCKWELL_AARCH64_EMULATOR:[A-Z]*=//p' "$ARM64/CMakeCache.txt")
[ -x "$EMULATOR" ] || { echo "bench: $ARM64 names no emulator"; exit 1; }
WORK=$(mktemp -d /tmp/blockwell-bench-arm64-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# The games: seeds from 1 on until their virtual times (the same on both
# builds, as the snaps are) add up to ten minutes.
game() { # SEED DIR RUNNER...: one game in DIR; prints its virtual ms
  local seed=$1 dir=$2
  shift 2
  cp "$NATIVE/his.dat" "$dir/his.dat"
  printf 'seed %d\nkey Space\nwait 2000\nkey Enter\nlimit 600000\n' "$seed" >"$dir/game.txt"
  (cd "$dir" && "$@" game.txt 2>/dev/null) | sed -n 's/.*ended at \([0-9]*\) ms.*/\1/p'
}
mkdir -p "$WORK/seeds"
cp "$NATIVE/endless.mod" "$WORK/seeds/"
seeds=0 virtual=0
while [ "$virtual" -lt 600000 ] && [ "$seeds" -lt 40 ]; do
  seeds=$((seeds + 1))
  virtual=$((virtual + $(game "$seeds" "$WORK/seeds" "$NATIVE/blockwell-script")))
done

# play LABEL ROUNDS RUNNER...: the games ROUNDS times over; prints the
# figures. The processor time is the shell's count of its children (to the
# microsecond, where /usr/bin/time gives hundredths).
play() {
  local label=$1 rounds=$2
  shift 2
  local dir="$WORK/$label"
  mkdir -p "$dir"
  cp "$NATIVE/endless.mod" "$dir/"
  (
    t0=$(date +%s%N)
    for _ in $(seq "$rounds"); do
      for seed in $(seq "$seeds"); do game "$seed" "$dir" "$@" >/dev/null; done
    done
    t1=$(date +%s%N)
    times >"$dir/times"
    echo "$(((t1 - t0) / 1000))" >"$dir/wall_us"
  )
  awk -v label="$label" -v games=$((rounds * seeds)) -v virtual_s=$((rounds * virtual / 1000)) \
      -v wall_us="$(cat "$dir/wall_us")" '
    NR == 2 { for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); cpu += t[1] * 60 + t[2] } }
    END {
      wall = wall_us / 1e6
      printf "%s: %d games, %d virtual s in %.2f s wall, %.2f s of processor time: %.0f x real time\n",
        label, games, virtual_s, wall, cpu, virtual_s / wall
      print label, virtual_s / wall >> "'"$WORK/speeds"'"
    }' "$dir/times"
}

echo "bench: $(nproc) processors, $(uname -r); $("$EMULATOR" --version | head -n 1)"
play native 20 "$NATIVE/blockwell-script"
play arm64-under-qemu 2 "$EMULATOR" "$ARM64/blockwell-script"
awk '{ speed[NR] = $2 } END { printf "the arm64 build under qemu-user runs %.1f x slower than the native build\n", speed[1] / speed[2] }' \
  "$WORK/speeds"
