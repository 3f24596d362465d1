#!/bin/bash
# The installed command with a table shorter than one (a file cut short):
# it moves the table aside to his.dat.broken-YYYYMMDD-HHMMSS, keeping its
# bytes, says so, and starts the game with a blank table, which then reads
# it (here without a display, so the game ends there: no error 100). A
# whole table is left alone.
#
# Usage: bash broken_table_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"

PREFIX="$WORK/prefix"
cmake --install "$BUILD_DIR" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; exit 1; }
emulator_put_before "$PREFIX/libexec/blockwell/blockwell"
DATA="$WORK/home/.local/share/blockwell"
mkdir -p "$DATA"

run_launcher() {
  (cd / && exec env -i PATH="/usr/bin:/bin" HOME="$WORK/home" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen-none \
     ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} \
     "$PREFIX/bin/blockwell" </dev/null >"$WORK/out.log" 2>"$WORK/err.log")
  CODE=$?
}

head -c 60 "$BUILD_DIR/his.dat" >"$DATA/his.dat"
cp "$DATA/his.dat" "$WORK/short.dat"
run_launcher
aside=$(ls "$DATA" | grep -E '^his\.dat\.broken-[0-9]{8}-[0-9]{6}$')
[ "$(echo "$aside" | grep -c .)" = 1 ] || fail "not one table moved aside: $(ls "$DATA")"
[ -n "$aside" ] && { cmp -s "$DATA/$aside" "$WORK/short.dat" || fail "the table moved aside lost its bytes"; }
cmp -s "$DATA/his.dat" "$BUILD_DIR/his.dat" || fail "no blank table in its place"
grep -q "his.dat was shorter than a table; moved to .*$aside" "$WORK/out.log" || fail "nothing said: $(cat "$WORK/out.log")"
grep -q 'error 100' "$WORK/err.log" && fail "the game still found a short table"
[ "$CODE" = 100 ] && fail "exit code 100"

# A whole table stays.
rm -f "$DATA"/his.dat.broken-*
printf 'MINE' | dd of="$DATA/his.dat" bs=1 seek=1 conv=notrunc status=none
cp "$DATA/his.dat" "$WORK/mine.dat"
run_launcher
cmp -s "$DATA/his.dat" "$WORK/mine.dat" || fail "a whole table was touched"
ls "$DATA" | grep -q broken && fail "a whole table was moved aside"

finish
