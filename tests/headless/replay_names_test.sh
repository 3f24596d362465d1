#!/bin/bash
# The replays' names and the new files of the game's own writes, with the
# headless runner and a stand-in (blockwell-test-writes.so, preloaded) that
# holds a write back or kills the game where a file is given its name:
#  - two copies ending the same game at the same second: one's write is held
#    back while the other's is written; both replays are kept, under two
#    names, and both verify;
#  - a game another copy put into the shared table while this copy wrote
#    its replay keeps its replay: the pruning reads the table from the disk;
#  - a kill between the write and the rename leaves the new file; a start
#    five minutes later removes it (the replay's and blockwell.state's), and
#    keeps a younger one and every file of another name.
#
# Usage: bash replay_names_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
SHIM="$BUILD_DIR/blockwell-test-writes.so"
if [ ${#EMULATOR[@]} -gt 0 ]; then
  echo "$NAME: skipped under an emulator (the stand-in is preloaded into the host's programs)"
  exit 0
fi
[ -f "$SHIM" ] || { echo "$NAME: FAIL: no $SHIM"; exit 1; }
# The stand-in comes before the sanitizers' runtime in the list of libraries.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

source "$(dirname "$0")/../lib/headless_game.sh"
# The script: its replays kept, the state file given.
game_script() { # [STATE FILE] [NAME]
  echo "replays on"
  [ -n "${1:-}" ] && echo "state $1"
  drop_game_lines "${2:-}"
}

run_game() { # FOLDER SCRIPT LOG [VAR=VALUE...]: the runner there, with the stand-in
  local dir=$1 script=$2 log=$3
  shift 3
  (cd "$dir" && exec env LD_PRELOAD="$SHIM" "$@" "$BUILD_DIR/blockwell-script" "$script" </dev/null >"$log" 2>&1)
}

# ---- Two copies, one name.
D="$WORK/same"
mkdir -p "$D" && beatable_table "$D/his.dat"
game_script >"$WORK/game.txt"
run_game "$D" "$WORK/game.txt" "$WORK/held.log" BLOCKWELL_TEST_AT=.bwreplay BLOCKWELL_TEST_DO="hold:$WORK/release" &
held=$!
for _ in $(seq 300); do [ -e "$WORK/release.held" ] && break; sleep 0.1; done
if [ ! -e "$WORK/release.held" ]; then
  fail "the first copy never reached its replay's name: $(cat "$WORK/held.log")"
  touch "$WORK/release"
else
  run_game "$D" "$WORK/game.txt" "$WORK/other.log" || fail "the second copy: $(cat "$WORK/other.log")"
  touch "$WORK/release"
fi
wait "$held" || fail "the held copy: $(cat "$WORK/held.log")"
mapfile -t kept < <(cd "$D/replays" && ls)
if [ "${#kept[@]}" != 2 ]; then
  fail "two games of one name: ${#kept[@]} files kept (${kept[*]}); $(cat "$WORK/held.log" "$WORK/other.log")"
else
  # One name, and the same with the next free suffix ("-2" sorts first).
  [[ "${kept[1]}" =~ ^20000101-[0-9]{6}-[0-9]+-n1\.bwreplay$ ]] || fail "the first name: ${kept[1]}"
  [ "${kept[0]}" = "${kept[1]%.bwreplay}-2.bwreplay" ] || fail "the second name: ${kept[0]} (beside ${kept[1]})"
  (cd "$D/replays" && "$BUILD_DIR/blockwell-script" --verify "${kept[@]}" >"$WORK/verify.log" 2>&1) ||
    fail "the two replays do not both verify: $(cat "$WORK/verify.log")"
fi
grep -i 'could not' "$WORK/held.log" "$WORK/other.log" && fail "a copy said its replay was not written"

# ---- Another copy's game put into the table while this copy's replay is
# written: a hundred older replays of that game, one of them beyond the
# newest hundred once this game's is written, all kept.
F="$WORK/other-game"
mkdir -p "$F" && beatable_table "$F/his.dat"
game_script "" cd >"$WORK/other-game.txt"
run_game "$F" "$WORK/other-game.txt" "$WORK/other-game.log" || fail "the other game: $(cat "$WORK/other-game.log")"
E="$WORK/shared"
mkdir -p "$E/replays" && beatable_table "$E/his.dat"
for i in $(seq 0 99); do cp "$F"/replays/*.bwreplay "$E/replays/$(printf '19990101-%06d-0.bwreplay' "$i")"; done
rm -f "$WORK/release" "$WORK/release.held"
run_game "$E" "$WORK/game.txt" "$WORK/shared.log" BLOCKWELL_TEST_AT=.bwreplay BLOCKWELL_TEST_DO="hold:$WORK/release" &
held=$!
for _ in $(seq 300); do [ -e "$WORK/release.held" ] && break; sleep 0.1; done
[ -e "$WORK/release.held" ] || fail "the game never reached its replay's name: $(cat "$WORK/shared.log")"
# The other copy's save, as it lands: the table with its game in it.
cp "$F/his.dat" "$E/his.dat.other" && mv "$E/his.dat.other" "$E/his.dat"
touch "$WORK/release"
wait "$held" || fail "the held game: $(cat "$WORK/shared.log")"
count=$(ls "$E/replays" | wc -l)
[ "$count" = 101 ] || fail "a game in the table on the disk lost its replay: $count replays kept, not 101"
[ -e "$E/replays/19990101-000000-0.bwreplay" ] || fail "the oldest replay, of a game in the table, was pruned"

# ---- A kill between the write and the rename; the next start cleans up.
D="$WORK/killed"
mkdir -p "$D" && beatable_table "$D/his.dat"
# (The shell's own "Killed" line goes nowhere.)
run_game "$D" "$WORK/game.txt" "$WORK/killed.log" BLOCKWELL_TEST_AT=.bwreplay BLOCKWELL_TEST_DO=kill 2>/dev/null
code=$?
[ "$code" = 137 ] || fail "the stand-in did not kill the game at its replay's name (exit $code): $(cat "$WORK/killed.log")"
game_script "$D/blockwell.state" >"$WORK/state-game.txt"
run_game "$D" "$WORK/state-game.txt" "$WORK/killed-state.log" BLOCKWELL_TEST_AT=blockwell.state BLOCKWELL_TEST_DO=kill \
  2>/dev/null
code=$?
[ "$code" = 137 ] || fail "the stand-in did not kill the game at blockwell.state (exit $code)"
left=$(cd "$D" && ls replays/*.bwreplay.new-?????? blockwell.state.new-?????? 2>/dev/null | wc -l)
[ "$left" = 2 ] || fail "the kills left $left new files, not 2: $(cd "$D" && ls -a . replays)"
# Of the game's own patterns, but young: another copy's write under way.
touch "$D/replays/20000101-000005-12-n3.bwreplay.new-Young1" "$D/blockwell.state.new-Young2"
# Other names, however old: never the game's to remove.
others=(replays/notes.txt.new-abcdef replays/mine.bwreplay.new-abcdef replays/20000101-000000-0.bwreplay.new-abc
  replays/20000101-000000-0.bwreplay.new-abcdefg blockwell.ini.new-abcdef my.state.new-abcdef)
for f in "${others[@]}"; do echo mine >"$D/$f"; done
touch -d '10 minutes ago' "$D"/replays/*.bwreplay.new-?????? "$D"/blockwell.state.new-?????? \
  "${others[@]/#/$D/}"
touch "$D/replays/20000101-000005-12-n3.bwreplay.new-Young1" "$D/blockwell.state.new-Young2"
printf 'replays on\nstate %s\nwait 2000\n' "$D/blockwell.state" >"$WORK/start.txt"
run_game "$D" "$WORK/start.txt" "$WORK/start.log" || fail "the next start: $(cat "$WORK/start.log")"
mapfile -t still < <(cd "$D" && ls replays/*.new-* *.new-* 2>/dev/null | sort)
mapfile -t want < <(printf '%s\n' "${others[@]}" replays/20000101-000005-12-n3.bwreplay.new-Young1 \
  blockwell.state.new-Young2 | sort)
[ "${still[*]}" = "${want[*]}" ] ||
  fail "after the start: $(printf '%s ' "${still[@]}"), not $(printf '%s ' "${want[@]}")"
for f in "${others[@]}"; do [ "$(cat "$D/$f" 2>/dev/null)" = mine ] || fail "$f was changed"; done
finish
