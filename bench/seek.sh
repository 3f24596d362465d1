#!/bin/bash
# A seek in a watched replay, on the desktop: the ten-minute fixture watched
# in the real window under a private X server, sought to its end and back
# to its start again and again (End and Home, the longest seek and the
# shortest), and back ten seconds from the end (PgUp). Each seek is timed
# from the moment the game took the key (its trace's key line) to the
# present that shows the tick landed on (the next present line: nothing is
# shown on the way); the processor time is the game's and the X server's
# over the seeks, less the same span of the watcher standing paused. The
# reference, in the same run: the headless runner's --verify of the whole
# fixture (the same replay played to its end, no window), and the
# machine's own start of a process. Writes bench/SEEK.md. Not part of the
# test run.
#
# Usage: bench/seek.sh [BUILD_DIR]   (a release build in build-bench/ without one)
set -u

SRC=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$SRC/build-bench}
RESULTS="$SRC/bench/SEEK.md"
FIXTURE="$SRC/tests/fixtures/replays/ten-minutes.bwreplay"
ROUNDS=${SEEK_ROUNDS:-10}

say() { echo "bench: $*" >&2; }
for tool in Xvfb xdotool python3; do command -v $tool >/dev/null || { say "$tool is needed"; exit 1; }; done

if [ -z "${1:-}" ]; then
  say "building in $BUILD"
  mkdir -p "$BUILD"
  LOG="$BUILD/seek-build.log"
  cmake -S "$SRC" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >"$LOG" 2>&1 &&
    cmake --build "$BUILD" -j6 --target blockwell blockwell-script make-blank-hisdat >>"$LOG" 2>&1 ||
    { tail -30 "$LOG"; say "build failed"; exit 1; }
  # The music is made by the full build's own rule.
  [ -f "$BUILD/endless.mod" ] || cmake --build "$BUILD" -j6 >>"$LOG" 2>&1
fi
[ -x "$BUILD/blockwell" ] && [ -x "$BUILD/blockwell-script" ] || { say "no blockwell in $BUILD"; exit 1; }

WORK=$(mktemp -d /tmp/blockwell-seek-XXXXXX)
XVFB_PID=""
GAME_PID=""
cleanup() {
  [ -n "$GAME_PID" ] && kill -KILL "$GAME_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
[ -s "$WORK/display" ] || { say "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$WORK/display")"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
HZ=$(getconf CLK_TCK)

# The reference: the whole fixture played by the headless runner, as many
# times as there are seeks to the end.
TIMEFORMAT='%R %U %S'
{ time (for _ in $(seq "$ROUNDS"); do "$BUILD/blockwell-script" --verify "$FIXTURE" >/dev/null; done); } 2>"$WORK/reference"
{ time (for _ in $(seq "$ROUNDS"); do /bin/true; done); } 2>"$WORK/process"

mkdir -p "$WORK/run"
cp "$BUILD/his.dat" "$BUILD/endless.mod" "$WORK/run/" 2>/dev/null
(cd "$WORK/run" && BLOCKWELL_TRACE="$WORK/trace" SDL_AUDIODRIVER=dummy exec "$BUILD/blockwell" --watch --at 0 "$FIXTURE" \
  </dev/null >"$WORK/out.log" 2>"$WORK/err.log") &
GAME_PID=$!
WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^blockwell$' 2>/dev/null | head -1)
[ -n "$WINDOW" ] || { say "no window"; exit 1; }
# The opening: the window shown, the replay at its start, paused.
sleep 2

span() {
  local game0 server0 start
  game0=$(cpu_ticks "$GAME_PID")
  server0=$(cpu_ticks "$XVFB_PID")
  start=$(date +%s%N)
  "$@"
  echo "$(($(cpu_ticks "$GAME_PID") - game0)) $(($(cpu_ticks "$XVFB_PID") - server0)) $((($(date +%s%N) - start) / 1000))"
}
seeks() {
  for _ in $(seq "$ROUNDS"); do
    xdotool key --window "$WINDOW" End
    sleep 0.3
    xdotool key --window "$WINDOW" Page_Up
    sleep 0.3
    xdotool key --window "$WINDOW" Home
    sleep 0.3
  done
}
standing() { sleep "$(python3 -c "print($ROUNDS * 0.9)")"; }
read -r seek_game seek_server seek_us < <(span seeks)
read -r idle_game idle_server idle_us < <(span standing)
xdotool key --window "$WINDOW" Escape
for _ in $(seq 50); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
wait "$GAME_PID" 2>/dev/null
GAME_PID=""

python3 - "$WORK/trace" "$WORK/reference" "$WORK/process" "$RESULTS" "$ROUNDS" "$HZ" \
  "$seek_game" "$seek_server" "$seek_us" "$idle_game" "$idle_server" "$idle_us" <<'EOF'
import os, statistics, sys
trace, reference, process, results = sys.argv[1:5]
rounds, hz = int(sys.argv[5]), int(sys.argv[6])
seek_game, seek_server, seek_us, idle_game, idle_server, idle_us = map(int, sys.argv[7:13])
# SDL's scancodes of End, PgUp and Home.
names = {77: "End (to the last tick, 11638)", 75: "PgUp from the end (to tick 11456)", 74: "Home (to the start)"}
took = {code: [] for code in names}
pending = None
for line in open(trace):
    f = line.split()
    if f[0] == "key" and int(f[4]) in names:
        pending = (int(f[4]), int(f[1]))
    elif f[0] == "present" and pending:
        took[pending[0]].append((int(f[1]) - pending[1]) / 1000)
        pending = None
ref_real, ref_user, ref_sys = map(float, open(reference).read().split())
proc_real = float(open(process).read().split()[0])
seeks = 3 * rounds
# The seeks' processor time, less the same span standing paused.
scale = seek_us / idle_us if idle_us else 1
cpu_ms = ((seek_game - idle_game * scale) + (seek_server - idle_server * scale)) * 1000 / hz / seeks
rows = []
for code, label in names.items():
    t = sorted(took[code])
    if not t:
        rows.append(f"| a seek, {label} | no present seen | < 50 ms | no |")
        continue
    met = "yes" if max(t) < 50 else "no"
    rows.append(f"| a seek, {label}, key taken to the picture shown | p50 {statistics.median(t):.1f} ms, "
                f"most {max(t):.1f} ms ({len(t)} seeks) | < 50 ms | {met} |")
rows.append(f"| processor time of a seek, game + X server, less the same span paused | {cpu_ms:.1f} ms "
            f"(over {seeks} seeks, {hz} ticks a second) | (for comparison) | — |")
rows.append(f"| reference: `blockwell-script --verify` of the whole fixture, a process each | "
            f"{ref_real * 1000 / rounds:.1f} ms wall, {(ref_user + ref_sys) * 1000 / rounds:.1f} ms processor; "
            f"a process's start alone {proc_real * 1000 / rounds:.1f} ms | — | — |")
load = os.getloadavg()[0]
with open(results, "w") as out:
    out.write("# A seek in a watched replay, on the desktop\n\n")
    out.write("Made by `bench/seek.sh` (release build, the real window under Xvfb, `SDL_AUDIODRIVER=dummy` with the "
              "music playing): `tests/fixtures/replays/ten-minutes.bwreplay` (10:40 of play) watched with `--at 0`, "
              f"then End, PgUp and Home, {rounds} times each.\n\n")
    out.write(f"Machine: {os.cpu_count()} processors, load average {load:.1f} at the end of the run.\n\n")
    out.write("| figure | measured | target | met |\n|---|---|---|---|\n")
    out.write("\n".join(rows) + "\n\n")
    out.write("A seek plays the replay again from its start with nothing shown and no waits, so the seek to the end "
              "is the longest there is and any other moment costs less; the reference is the same play in the "
              "headless runner, its process's start included.\n")
print(open(results).read())
EOF
