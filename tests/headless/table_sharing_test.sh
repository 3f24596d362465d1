#!/bin/bash
# The table where players of one machine share it, run as such a player
# (the suite runs as root, who may write anything): the whole program, a
# game lost and a name typed, as the unprivileged user nobody.
#  - a folder nobody may not write, the table writable: the save rewrites
#    it in place and the score lands (not "Runtime error 5" after a game);
#  - a read-only table: refused at start with error 5, before any game;
#  - a table on a read-only filesystem (as root): error 5 at start, saying
#    so.
#
# Usage: bash table_sharing_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
command -v setpriv >/dev/null || { echo "$NAME: setpriv is not installed (util-linux)"; exit 1; }
chmod 0755 "$WORK"
# The build may lie in a folder nobody cannot enter (a private scratch
# folder): nobody runs a copy of its own.
cp "$BUILD_DIR/blockwell-script" "$WORK/blockwell-script"
chmod 0755 "$WORK/blockwell-script"

source "$(dirname "$0")/../lib/headless_game.sh"
# One game, then Esc at the title.
{
  echo "device 1"
  drop_game_lines
  echo "key Esc"
} >"$WORK/game.txt"

beatable_table "$WORK/beatable.dat"

as_nobody() { # FOLDER: runs the game there as nobody, sets CODE
  (cd "$1" && exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
     ${ASAN_OPTIONS:+env ASAN_OPTIONS="$ASAN_OPTIONS"} "${EMULATOR[@]}" "$WORK/blockwell-script" "$WORK/game.txt" \
     </dev/null >"$WORK/out.log" 2>"$WORK/err.log")
  CODE=$?
}

# A folder of root's, the table everyone's to write.
mkdir -m 0755 "$WORK/shared"
cp "$WORK/beatable.dat" "$WORK/shared/his.dat"
chmod 0666 "$WORK/shared/his.dat"
before=$(stat -c %i "$WORK/shared/his.dat")
as_nobody "$WORK/shared"
[ "$CODE" = 0 ] || fail "the game ended with $CODE: $(cat "$WORK/err.log")"
[ "$(head -c 8 "$WORK/shared/his.dat" | tail -c 7)" = "AB]]]]]" ] || fail "the score did not land: $(od -c "$WORK/shared/his.dat" | head -2)"
[ "$(stat -c %s "$WORK/shared/his.dat")" = 170 ] || fail "not a whole table"
[ "$(stat -c %i "$WORK/shared/his.dat")" = "$before" ] || fail "not rewritten in place"
[ "$(stat -c '%U %a' "$WORK/shared/his.dat")" = "root 666" ] || fail "owner or mode changed"
[ "$(ls -A "$WORK/shared")" = "his.dat" ] || fail "left behind: $(ls -A "$WORK/shared")"

# A table nobody may not write: error 5 at once, no game played.
mkdir -m 0777 "$WORK/readonly"
cp "$WORK/beatable.dat" "$WORK/readonly/his.dat"
chmod 0644 "$WORK/readonly/his.dat"
as_nobody "$WORK/readonly"
[ "$CODE" = 5 ] || fail "a read-only table ended with $CODE, not 5"
grep -q 'error 5 .*LoadHighScores' "$WORK/err.log" || fail "not refused at start: $(cat "$WORK/err.log")"
cmp -s "$WORK/readonly/his.dat" "$WORK/beatable.dat" || fail "the read-only table changed"

# A table on a read-only filesystem (a tmpfs remounted so in a mount
# namespace of its own): error 5 at start, which says so.
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
  mkdir "$WORK/rofs"
  (unshare -m sh -c 'mount -t tmpfs none "$1" && cp "$2" "$1/his.dat" && mount -o remount,ro "$1" && cd "$1" &&
     shift 2 && exec "$@"' sh "$WORK/rofs" "$WORK/beatable.dat" "${EMULATOR[@]}" "$WORK/blockwell-script" "$WORK/game.txt" \
     </dev/null >"$WORK/out.log" 2>"$WORK/err.log")
  CODE=$?
  [ "$CODE" = 5 ] || fail "a table on a read-only filesystem ended with $CODE, not 5"
  grep -qx "$WORK/rofs/his.dat: on a read-only filesystem, where no score can be saved. Start the game where the table can be written." \
    "$WORK/err.log" || fail "a read-only filesystem not said: $(cat "$WORK/err.log")"
else
  echo "$NAME: a read-only filesystem: skipped (needs root and unshare)"
fi

finish
