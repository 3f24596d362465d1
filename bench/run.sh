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
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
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
# percent of one core over SECONDS_EACH seconds; the X server's own share
# of the same span (it does the picture's stretch) goes to $WORK/xserver_cpu,
# the scheduler's count to $WORK/sched_cpu
measure_cpu() {
  local a b xa xb na nb
  a=$(cpu_ticks "$1")
  na=$(run_ns "$1")
  xa=$(cpu_ticks "$XVFB_PID")
  sleep "$SECONDS_EACH"
  b=$(cpu_ticks "$1")
  nb=$(run_ns "$1")
  xb=$(cpu_ticks "$XVFB_PID")
  python3 -c "print(f'{($xb - $xa) / $TICK / $SECONDS_EACH * 100:.3f}')" >"$WORK/xserver_cpu"
  python3 -c "print(f'{($nb - $na) / 1e9 / $SECONDS_EACH * 100:.3f}')" >"$WORK/sched_cpu"
  python3 -c "print(f'{($b - $a) / $TICK / $SECONDS_EACH * 100:.3f}')"
}
sched_fig() { fig "$1" "$(cat "$WORK/sched_cpu")"; }
xserver_fig() { fig "$1" "$(cat "$WORK/xserver_cpu")"; }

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

GAME_ENV=(env SDL_AUDIODRIVER=dummy)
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
fig ltris_menu_cpu "$(measure_cpu "$PID")"
xserver_fig ltris_menu_xserver_cpu
sched_fig ltris_menu_sched_cpu
fig ltris_vmhwm_kb "$(awk '/VmHWM/ {print $2}' "/proc/$PID/status")"
stop "$PID"

# ---- The game: title, menu, a game waiting for keys, then the rest of the game ----------------------
say "blockwell: title, menu and game, ${SECONDS_EACH} s each"
cd "$GAME_DIR" || exit 1
launch blockwell "$WORK/bw-cpu" "${GAME_ENV[@]}" "$BUILD/blockwell"
GAME=$PID
WIN=$(game_window)
sleep 2
fig title_cpu "$(measure_cpu "$GAME")"
xserver_fig title_xserver_cpu
sched_fig title_sched_cpu
xdotool key --window "$WIN" space
sleep 3
fig menu_cpu "$(measure_cpu "$GAME")"
xserver_fig menu_xserver_cpu
sched_fig menu_sched_cpu
xdotool key --window "$WIN" Return
sleep 4  # the game screen's opening, about 3 s
fig game_cpu "$(measure_cpu "$GAME")"
xserver_fig game_xserver_cpu
sched_fig game_sched_cpu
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
fig game_vmhwm_kb "$HWM"
stop "$GAME"

# ---- Key to screen ----------------------------------------------------------------------------------
say "key to screen: 200 sideways moves"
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
for part in present waits animations pace; do
  say "platform: $part"
  "$BUILD/blockwell-bench-platform" "$part" >>"$FIG" 2>"$WORK/$part.err" || { cat "$WORK/$part.err"; say "$part failed"; }
  # The machine's own sleeps, right beside the game's waits.
  [ "$part" = waits ] && "$WORK/sleep_reference" >>"$FIG"
done
# The same presents with the stretch done by the process, for comparison.
BLOCKWELL_SOFTWARE_PICTURE=1 "$BUILD/blockwell-bench-platform" present 2>"$WORK/present-sw.err" |
  sed 's/^present_/software_present_/' >>"$FIG"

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
python3 "$SRC/bench/report.py" "$FIG" "$WORK/startup" "$WORK/keys.trace" "$RESULTS"
