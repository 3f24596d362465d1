#!/bin/bash
# The benchmarks: builds a release build in build-bench/, runs the game and
# the reference game (Debian's ltris) side by side under one private X
# server, prints every figure beside its target, and writes the table to
# bench/RESULTS.md. Not part of the test run.
#
# Usage: bench/run.sh            (installs what it needs with apt-get when missing)
set -u

SRC=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$SRC/build-bench"
RESULTS="$SRC/bench/RESULTS.md"
SECONDS_EACH=${BENCH_SECONDS:-20}

say() { echo "bench: $*" >&2; }

# ---- What the run needs -------------------------------------------------------
need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
[ -x /usr/bin/time ] || need+=(time)
[ -x /usr/games/ltris ] || need+=(ltris)
command -v cc >/dev/null || need+=(gcc)
[ -f /usr/include/X11/Xlib.h ] || need+=(libx11-dev)
[ -f /usr/include/X11/extensions/XShm.h ] || need+=(libxext-dev)
command -v python3 >/dev/null || need+=(python3)
command -v cmake >/dev/null || need+=(cmake)
if [ ${#need[@]} -gt 0 ]; then
  say "installing ${need[*]}"
  if [ "$(id -u)" = 0 ]; then
    apt-get update -qq >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null ||
      { say "could not install ${need[*]}"; exit 1; }
  else
    sudo apt-get update -qq >/dev/null && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null ||
      { say "could not install ${need[*]}"; exit 1; }
  fi
fi

# ---- The release build ---------------------------------------------------------------
say "building in $BUILD"
mkdir -p "$BUILD"
LOG="$BUILD/bench-build.log"
cmake -S "$SRC" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >"$LOG" 2>&1 &&
  cmake --build "$BUILD" -j"$(nproc)" --target blockwell blockwell-script blockwell-bench-platform make-blank-hisdat \
    >>"$LOG" 2>&1 || { tail -30 "$LOG"; say "build failed"; exit 1; }
# The music is made by the full build's own rule.
[ -f "$BUILD/endless.mod" ] || cmake --build "$BUILD" -j"$(nproc)" >>"$LOG" 2>&1

WORK=$(mktemp -d /tmp/blockwell-bench-XXXXXX)
XVFB_PID=""
STARTED=()
cleanup() {
  for p in "${STARTED[@]}"; do kill -KILL "$p" 2>/dev/null; done
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

cc -O2 -o "$WORK/xwatch" "$SRC/bench/xwatch.c" -lX11 -lXext || { say "cannot build the window watcher"; exit 1; }
cc -O2 -o "$WORK/sleep_reference" "$SRC/bench/sleep_reference.c" || { say "cannot build the sleep reference"; exit 1; }
FIG="$WORK/figures"
: >"$FIG"
fig() { echo "$1 $2" >>"$FIG"; }

# ---- One private X server for everything ----------------------------------------------------
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do
  [ -s "$WORK/display" ] && break
  sleep 0.1
done
[ -s "$WORK/display" ] || { cat "$WORK/xvfb.log"; say "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -1 "$WORK/display")"

GAME_DIR="$WORK/game"
mkdir -p "$GAME_DIR" "$WORK/home"
"$BUILD/make-blank-hisdat" "$GAME_DIR/his.dat"
# A game lost at once scores nothing, which earns no place against a blank
# table; with the last entry at -1 (bytes 8..11 of entry 10) the whole
# game, name entry included, is measured.
printf '\377\377\377\377' | dd of="$GAME_DIR/his.dat" bs=1 seek=$((17 * 9 + 8)) conv=notrunc status=none
cp "$BUILD/endless.mod" "$GAME_DIR/"
TICK=$(getconf CLK_TCK)

# user + system time of a process, in clock ticks
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# the scheduler's own count of the time its threads ran, in nanoseconds:
# exact, where user + system time is counted by the clock tick (a process
# that wakes often and briefly may be charged whole ticks)
run_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}'; }
pct() { python3 -c "print(f'{($2 - $1) / $TICK / $SECONDS_EACH * 100:.3f}')"; }
# Processor time over SECONDS_EACH seconds, in percent of one core, of the
# program (pid $2) and of the X server over the same span, and their sum,
# as figures NAME_cpu, NAME_xserver_cpu, NAME_total_cpu and the scheduler's
# count NAME_sched_cpu.
measure_cpu() {
  local name=$1 pid=$2 a b xa xb na nb
  a=$(cpu_ticks "$pid")
  xa=$(cpu_ticks "$XVFB_PID")
  na=$(run_ns "$pid")
  sleep "$SECONDS_EACH"
  b=$(cpu_ticks "$pid")
  xb=$(cpu_ticks "$XVFB_PID")
  nb=$(run_ns "$pid")
  fig "${name}_cpu" "$(pct "$a" "$b")"
  fig "${name}_xserver_cpu" "$(pct "$xa" "$xb")"
  fig "${name}_total_cpu" "$(pct $((a + xa)) $((b + xb)))"
  fig "${name}_sched_cpu" "$(python3 -c "print(f'{($nb - $na) / 1e9 / $SECONDS_EACH * 100:.3f}')")"
}

# Starts a program through the watcher; sets PID, LAUNCH, WINDOW_AT, FRAME_AT.
launch() {
  local name=$1 out=$2
  shift 2
  "$WORK/xwatch" "$name" 15 "$@" >"$out" 2>/dev/null </dev/null
  PID=$(awk '$1 == "pid" {print $2}' "$out")
  STARTED+=("$PID")
  LAUNCH=$(awk '$1 == "launch" {print $2}' "$out")
  WINDOW_AT=$(awk '$1 == "window" {print $2}' "$out")
  FRAME_AT=$(awk '$1 == "frame" {print $2}' "$out")
}
stop() {
  kill -KILL "$1" 2>/dev/null
  sleep 0.2
}
game_window() { xdotool search --name '^blockwell$' 2>/dev/null | head -1; }

# The game's settings and remembered state in the scratch folder: every run
# starts as a first run, whatever the machine's player has set.
GAME_ENV=(env SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$WORK/config")
LTRIS_ENV=(env HOME="$WORK/home" SDL_AUDIODRIVER=dummy)

# ---- Start-up, five times each, alternating ------------------------------------------------------
say "start-up"
# A first ltris run makes its configuration, so the timed runs find it.
launch LTris "$WORK/lt0" "${LTRIS_ENV[@]}" /usr/games/ltris
sleep 1
stop "$PID"
for n in 1 2 3 4 5; do
  rm -f "$WORK/start$n.trace"
  (cd "$GAME_DIR" && launch blockwell "$WORK/bw$n" "${GAME_ENV[@]}" BLOCKWELL_TRACE="$WORK/start$n.trace" "$BUILD/blockwell"
   echo "$PID" >"$WORK/bw$n.pid")
  sleep 1
  stop "$(cat "$WORK/bw$n.pid")"
  FIRST=$(awk '$1 == "first-present" {print $2}' "$WORK/start$n.trace")
  L=$(awk '$1 == "launch" {print $2}' "$WORK/bw$n")
  F=$(awk '$1 == "frame" {print $2}' "$WORK/bw$n")
  W=$(awk '$1 == "window" {print $2}' "$WORK/bw$n")
  echo "blockwell $((FIRST - L)) $((W - L)) $((F - L))" >>"$WORK/startup"
  launch LTris "$WORK/lt$n" "${LTRIS_ENV[@]}" /usr/games/ltris
  sleep 1
  stop "$PID"
  echo "ltris 0 $((WINDOW_AT - LAUNCH)) $((FRAME_AT - LAUNCH))" >>"$WORK/startup"
done

# ---- The reference at its menu: processor time and memory ----------------------------------------
say "ltris at its menu, ${SECONDS_EACH} s"
launch LTris "$WORK/lt-cpu" "${LTRIS_ENV[@]}" /usr/games/ltris
sleep 3
measure_cpu ltris_menu "$PID"
fig ltris_vmhwm_kb "$(awk '/VmHWM/ {print $2}' "/proc/$PID/status")"
stop "$PID"

# ---- The game: title, menu, a game waiting for keys, then the rest of the game ----------------------
# On each picture path: the one the machine chooses (prefix "") and the
# renderer's, forced (prefix "renderer_"); the peak memory of each over a whole game.
game_run() {
  local prefix=$1 path=$2
  say "blockwell (${path:-as the machine chooses}): title, menu and game, ${SECONDS_EACH} s each"
  cd "$GAME_DIR" || exit 1
  "$BUILD/make-blank-hisdat" "$GAME_DIR/his.dat"
  printf '\377\377\377\377' | dd of="$GAME_DIR/his.dat" bs=1 seek=$((17 * 9 + 8)) conv=notrunc status=none
  rm -f "$WORK/path.trace"
  launch blockwell "$WORK/bw-cpu" "${GAME_ENV[@]}" BLOCKWELL_PICTURE="$path" BLOCKWELL_TRACE="$WORK/path.trace" \
    "$BUILD/blockwell"
  GAME=$PID
  WIN=$(game_window)
  sleep 2
  echo "${prefix}path $(awk '$1 == "picture" {print $3}' "$WORK/path.trace")" >>"$WORK/paths"
  measure_cpu "${prefix}title" "$GAME"
  xdotool key --window "$WIN" space
  sleep 3
  measure_cpu "${prefix}menu" "$GAME"
  xdotool key --window "$WIN" Return
  sleep 4  # the game screen's opening, about 3 s
  measure_cpu "${prefix}game" "$GAME"
  # The rest of the game: drops until it is lost, the name, the table. The
  # peak is read all along, so a key that lands elsewhere cannot lose it.
  HWM=0
  peak() {
    local v
    v=$(awk '/VmHWM/ {print $2}' "/proc/$GAME/status" 2>/dev/null)
    [ -n "$v" ] && [ "$v" -gt "$HWM" ] && HWM=$v
  }
  # Drops by the 2 key: after the loss the name entry ignores digits (an
  # arrow's scan code would be typed as a letter).
  for _ in $(seq 25); do
    xdotool key --window "$WIN" 2
    peak
    sleep 0.4
  done
  for _ in $(seq 12); do
    peak
    sleep 0.5
  done
  xdotool type --window "$WIN" --delay 150 BENCH
  peak
  xdotool key --window "$WIN" Return
  sleep 2
  peak
  fig "${prefix}game_vmhwm_kb" "$HWM"
  stop "$GAME"
  cd "$SRC" || exit 1
}
: >"$WORK/paths"
game_run "" ""
game_run renderer_ renderer

# ---- A game waiting for keys, kept as a replay and not, alternating ------------------------------------
# Recording is the input log's few bytes a key and the checkpoint a second:
# the same game with it and without it, twice each, in this run.
game_waiting() {
  local name=$1
  shift
  cd "$GAME_DIR" || exit 1
  launch blockwell "$WORK/bw-$name" "${GAME_ENV[@]}" "$BUILD/blockwell" "$@"
  GAME=$PID
  WIN=$(game_window)
  sleep 2
  xdotool key --window "$WIN" space
  sleep 3
  xdotool key --window "$WIN" Return
  sleep 4
  measure_cpu "$name" "$GAME"
  stop "$GAME"
  cd "$SRC" || exit 1
}
say "blockwell: a game waiting for keys with and without its replay, ${SECONDS_EACH} s each, twice"
for round in 1 2; do
  game_waiting "replays_on_$round"
  game_waiting "replays_off_$round" --no-replays
done

# ---- Key to screen ----------------------------------------------------------------------------------
say "key to screen: 200 sideways moves"
cd "$GAME_DIR" || exit 1
rm -f "$WORK/keys.trace"
launch blockwell "$WORK/bw-keys" "${GAME_ENV[@]}" BLOCKWELL_TRACE="$WORK/keys.trace" "$BUILD/blockwell"
GAME=$PID
WIN=$(game_window)
sleep 1.5
xdotool key --window "$WIN" space
sleep 2.5
xdotool key --window "$WIN" Return
sleep 4
MOVES=()
for _ in $(seq 100); do MOVES+=(Right Left); done
xdotool key --window "$WIN" --delay 100 "${MOVES[@]}"
sleep 0.5
stop "$GAME"
cd "$SRC" || exit 1

# ---- The platform on its own: presents, waits, animations, pace --------------------------------------
# Presents on each path, with the X server's processor time over the run
# divided among the presents it drew.
platform_part() {
  local part=$1 prefix=$2 path=$3 xa xb count
  say "platform: $part (${path:-as the machine chooses})"
  xa=$(cpu_ticks "$XVFB_PID")
  BLOCKWELL_PICTURE="$path" "$BUILD/blockwell-bench-platform" "$part" 2>"$WORK/$part.err" |
    sed "s/^/$prefix/" >"$WORK/$part.out" || { cat "$WORK/$part.err"; say "$part failed"; }
  xb=$(cpu_ticks "$XVFB_PID")
  cat "$WORK/$part.out" >>"$FIG"
  count=$(awk '$1 ~ /_count$/ {print $2}' "$WORK/$part.out")
  [ -n "$count" ] && fig "${prefix}${part//-/_}_xserver_ms" \
    "$(python3 -c "print(f'{($xb - $xa) / $TICK * 1000 / $count:.4f}')")"
}
for path in "" renderer; do
  prefix=${path:+${path}_}
  platform_part present-whole "$prefix" "$path"
  platform_part present-piece "$prefix" "$path"
  platform_part present-turn "$prefix" "$path"
done
for part in waits animations pace controller; do
  platform_part "$part" "" ""
  # The machine's own sleeps, right beside the game's waits.
  [ "$part" = waits ] && "$WORK/sleep_reference" >>"$FIG"
done

# ---- Headless speed: scripted games, one after the other, until ten virtual minutes ---------------------
say "headless speed"
HL="$WORK/headless"
mkdir -p "$HL"
cp "$BUILD/endless.mod" "$HL/"
: >"$HL/runs"
for seed in $(seq 1 40); do
  "$BUILD/make-blank-hisdat" "$HL/his.dat"
  printf 'seed %d\nkey Space\nwait 2000\nkey Enter\nlimit 600000\n' "$seed" >"$HL/game.txt"
  T0=$(date +%s%N)
  OUT=$(cd "$HL" && "$BUILD/blockwell-script" game.txt 2>/dev/null)
  T1=$(date +%s%N)
  VIRTUAL=$(echo "$OUT" | sed -n 's/.*ended at \([0-9]*\) ms.*/\1/p')
  echo "$VIRTUAL $(((T1 - T0) / 1000))" >>"$HL/runs"
  TOTAL=$(awk '{s += $1} END {print s}' "$HL/runs")
  [ "$TOTAL" -ge 600000 ] && break
done
python3 - "$HL/runs" >>"$FIG" <<'EOF'
import sys
runs = [tuple(map(int, l.split())) for l in open(sys.argv[1]) if l.strip()]
virtual_ms = sum(r[0] for r in runs)
wall_us = sum(r[1] for r in runs)
print(f"headless_games {len(runs)}")
print(f"headless_virtual_s {virtual_ms / 1000:.1f}")
print(f"headless_wall_s {wall_us / 1e6:.3f}")
print(f"headless_speed {virtual_ms * 1000 / wall_us:.0f}")
EOF

# ---- The table ----------------------------------------------------------------------------------------------
python3 "$SRC/bench/report.py" "$FIG" "$WORK/startup" "$WORK/keys.trace" "$WORK/paths" "$RESULTS"
