#!/usr/bin/env bash
# Copies of one game (the same start and events) over a real store (SQLite
# unless BOARD_DB names a PostgreSQL): a copy that was refused holds
# nothing, so a forged copy sent first never keeps the true one off the
# board; a pending or verified copy holds its game; the same game sent many
# times at once is stored once; reverify keeps a second good copy off the
# table and says why.
source "$(dirname "$0")/../lib/opening.sh" "$@"
source "$(dirname "$0")/board_lib.sh"

forge "$FIXTURES/long.bwreplay" "$WORK/long-score.bwreplay" score
forge "$FIXTURES/ten-minutes.bwreplay" "$WORK/ten-minutes-checkpoint.bwreplay" checkpoint
forge "$FIXTURES/level-time.bwreplay" "$WORK/level-time-unfinished.bwreplay" unfinished
forge "$FIXTURES/level-time.bwreplay" "$WORK/level-time-checkpoint.bwreplay" checkpoint
forge "$FIXTURES/drops.bwreplay" "$WORK/drops-score.bwreplay" score

# Many uploads at once to B: each answer's status and body in the folder OUT.
send_at_once() {
  local out=$1
  shift
  mkdir -p "$out"
  local n=0 pids=()
  for f in "$@"; do
    n=$((n + 1))
    curl -s -o "$out/$n.body" -w '%{http_code}' -T "$f" "$B_URL/api/replays" >"$out/$n.status" &
    pids+=($!)
  done
  wait "${pids[@]}"
}

# The same game sent at once with nobody judging: stored once, the others
# told so. It is a forged copy: refused, it holds nothing.
start_board B serve --listen 127.0.0.1:0 --uploads-per-minute 0 || finish
files=()
for _ in $(seq 8); do files+=("$WORK/drops-score.bwreplay"); done
send_at_once "$WORK/at-once" "${files[@]}"
codes=$(for c in "$WORK/at-once"/*.status; do echo "$(cat "$c")"; done | sort | uniq -c | awk '{print $2 "x" $1}' | tr '\n' ' ')
[ "$codes" = "200x7 201x1 " ] || fail "the same game sent 8 times at once: $codes"
ids=$(for b in "$WORK/at-once"/*.body; do field "$(cat "$b")" "j['id']"; done | sort -u)
[ "$(wc -l <<<"$ids")" = 1 ] || fail "the same game sent at once got several ids: $ids"
stop_board B

# Forged and true copies sent in waves while a worker refuses the forged
# copy waiting: every answer a clear one, never two copies holding the
# game, and the true copy on the table once.
start_board B --listen 127.0.0.1:0 --workers 2 --uploads-per-minute 0 || finish
for wave in 1 2 3 4; do
  send_at_once "$WORK/racing-$wave" "$WORK/drops-score.bwreplay" "$FIXTURES/drops.bwreplay" \
    "$WORK/drops-score.bwreplay" "$FIXTURES/drops.bwreplay" "$FIXTURES/drops.bwreplay"
  sleep 0.05
done
api POST "$B_URL/api/replays" "$FIXTURES/drops.bwreplay"
drops_id=$(field "$BODY" "j['id']")
wait_judged "$B_URL" "$drops_id"
[ "$(field "$BODY" "j['state']")" = verified ] || fail "the true copy of drops after the waves: $BODY"
for s in "$WORK"/racing-*/*.status; do
  code=$(cat "$s")
  [ "$code" = 200 ] || [ "$code" = 201 ] || fail "a copy sent with others: status $code: $(cat "${s%.status}.body")"
done
holding=0
for id in $ids $(for b in "$WORK"/racing-*/*.body; do field "$(cat "$b")" "j['id']"; done | sort -u); do
  wait_judged "$B_URL" "$id"
  [ "$(field "$BODY" "j['state']")" = refused ] || holding=$((holding + 1))
done
[ "$holding" -le 1 ] || fail "$holding copies of drops hold it"
api GET "$B_URL/api/board?top=100"
[ "$(field "$BODY" "[e['id'] for e in j['entries']]")" = "[$drops_id]" ] || fail "the table after the waves: $BODY"

# Each case sends its files in turn: the status, and whose id it is
# answered with (new, or the id of an earlier file of the case), then the
# state once judged; then the true copy is the one on the table.
while read -r game files; do
  declare -A id_of=()
  n=0
  for want in $files; do
    n=$((n + 1))
    IFS=: read -r file code holder state <<<"$want"
    path=$WORK/$file.bwreplay
    [ -f "$path" ] || path=$FIXTURES/$file.bwreplay
    api POST "$B_URL/api/replays" "$path"
    [ "$STATUS" = "$code" ] || { fail "$game, file $n ($file): status $STATUS, not $code: $BODY"; continue; }
    id=$(field "$BODY" "j['id']")
    if [ "$holder" = new ]; then
      for other in "${id_of[@]}"; do [ "$id" != "$other" ] || fail "$game, file $n ($file): an old id $id"; done
      grep -q already <<<"$BODY" && fail "$game, file $n ($file): a new copy answered as known: $BODY"
    else
      [ "$id" = "${id_of[$holder]}" ] || fail "$game, file $n ($file): id $id, not ${id_of[$holder]}'s"
      [ "$(field "$BODY" "j['already']")" = "already on the board as $id" ] || fail "$game, file $n ($file): $BODY"
    fi
    id_of[$n]=$id
    wait_judged "$B_URL" "$id"
    [ "$(field "$BODY" "j['state']")" = "$state" ] || fail "$game, file $n ($file): $BODY"
  done
  api GET "$B_URL/api/board?top=100"
  true_id=$(field "$BODY" "[e['id'] for e in j['entries'] if e['id'] in (${id_of[*]/%/,})]")
  [ "$true_id" = "[${id_of[$(grep -o '[0-9]*' <<<"$game")]}]" ] || fail "$game: on the table $true_id, not file $game's copy"
  # Every refused copy keeps its verdict on its own page, and points to the
  # copy that holds its game.
  for n in "${!id_of[@]}"; do
    api GET "$B_URL/api/replays/${id_of[$n]}"
    [ "$(field "$BODY" "j['state']")" = refused ] || continue
    [ "$(field "$BODY" "j['verdict']['verdict'] != 'verified', j.get('already')")" = "True already on the board as ${true_id//[\[\]]/}" ] ||
      fail "$game: the refused copy ${id_of[$n]}: $BODY"
    grep -q "refused: " <<<"$(curl -s "$B_URL/game/${id_of[$n]}")" || fail "$game: the page of ${id_of[$n]}"
  done
  [ "$game" = forged-first-true-2 ] && long_forged=${id_of[1]} long_true=${id_of[2]}
  unset id_of
done <<'CASES'
forged-first-true-2 long-score:201:new:refused long:201:new:verified long-score:200:2:verified long:200:2:verified
true-first-1 ten-minutes:201:new:verified ten-minutes-checkpoint:200:1:verified ten-minutes:200:1:verified
two-refused-then-true-3 level-time-unfinished:201:new:refused level-time-checkpoint:201:new:refused level-time:201:new:verified level-time-checkpoint:200:3:verified
CASES

api GET "$B_URL/api/board?top=100"
[ "$(field "$BODY" "len(j['entries'])")" = 4 ] || fail "the table after the cases: $BODY"
stop_board B

# reverify with a verifier that finds every copy good: a refused copy of a
# game another copy holds stays refused and off the table, the listing says
# why, its old and new verdicts kept.
cat >"$WORK/lenient" <<'SH'
#!/bin/sh
echo '{"file": "x", "verdict": "verified", "score": 5, "lines": 1, "level": 0, "time": "0:01", "name": "", "finished": true, "date": "", "build": "lenient", "exit": 0}'
SH
chmod +x "$WORK/lenient"
out=$("$BOARD" reverify --db "$BOARD_DB" --verifier "$WORK/lenient" --workers 2)
copies=$(grep -c '^  off the table: the same game is on the board as game [0-9]*$' <<<"$out")
[ "$copies" -ge 4 ] || fail "reverify's listing does not say why the copies stay off: $out"
grep -q '^reverified [0-9]* games: [0-9]* moved$' <<<"$out" || fail "reverify: $out"
start_board B --listen 127.0.0.1:0 --workers 1 || finish
api GET "$B_URL/api/board?top=100"
[ "$(field "$BODY" "len(j['entries'])")" = 4 ] || fail "the table after a lenient reverify: $BODY"
forged=$(sed -n 's/^game \([0-9]*\): refused -> refused$/\1/p' <<<"$out" | head -1)
api GET "$B_URL/api/replays/$forged"
[ "$(field "$BODY" "j['state'], j['listed'], j['verdict']['verdict'], j['earlier'][-1]['verdict'] != 'verified'")" = "refused False verified True" ] ||
  fail "a copy found good while another holds its game: $BODY"
grep -q 'another copy of this game holds its place on the board' <<<"$(curl -s "$B_URL/game/$forged")" ||
  fail "the page of a second good copy"
stop_board B
out=$("$BOARD" reverify --db "$BOARD_DB" --verifier "$BUILD_DIR/blockwell-script" --workers 2)
grep -q 'off the table' <<<"$out" && fail "reverify back: $out"

# A verifier that refuses the true copy of long and finds every other copy
# good: the true copy leaves the table, and the forged copy, off it while
# the true one held the game, joins it on the next reverify. The real
# verifier then brings the true copy back.
cat >"$WORK/picky" <<SH
#!/bin/sh
if /usr/bin/cmp -s "\$3" "$FIXTURES/long.bwreplay"; then
  echo '{"file": "x", "verdict": "bad-end", "reason": "picky", "exit": 1}'
  exit 1
fi
exec "$WORK/lenient"
SH
chmod +x "$WORK/picky"
listed() {
  start_board B --listen 127.0.0.1:0 --workers 1 || finish
  api GET "$B_URL/api/board?top=100"
  field "$BODY" "[e['id'] for e in j['entries'] if e['id'] in ($long_forged, $long_true)]"
  stop_board B
}
while read -r verifier want; do
  [ "$verifier" = real ] && verifier=$BUILD_DIR/blockwell-script || verifier=$WORK/$verifier
  "$BOARD" reverify --db "$BOARD_DB" --verifier "$verifier" --workers 1 >"$WORK/reverify.out" || fail "reverify with $verifier"
  want=${want//forged/$long_forged}
  want=${want//true/$long_true}
  [ "$(listed)" = "$want" ] || fail "after reverify with $verifier: long's copies listed $(listed), not $want: $(cat "$WORK/reverify.out")"
done <<'CASES'
picky []
picky [forged]
real [true]
CASES

# A store made when every copy held its game (UNIQUE on the whole column)
# takes the true copy after a forged one once the board has opened it: a
# SQLite file of the test's own, or OLD_BOARD_DB, a new PostgreSQL database.
old_db=${OLD_BOARD_DB:-sqlite:$WORK/old.sqlite}
DB=$old_db start_board O --listen 127.0.0.1:0 --workers 1 --uploads-per-minute 0 || finish
api POST "$O_URL/api/replays" "$WORK/long-score.bwreplay"
forged=$(field "$BODY" "j['id']")
wait_judged "$O_URL" "$forged"
stop_board O
case $old_db in
  sqlite:*)
    python3 - "${old_db#sqlite:}" <<'PY' || fail "could not make the old SQLite store"
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
made = db.execute("SELECT sql FROM sqlite_master WHERE name = 'games'").fetchone()[0]
db.executescript("PRAGMA legacy_alter_table=ON; DROP INDEX games_holder; ALTER TABLE games RENAME TO games_new;" +
                 made.replace("identity TEXT NOT NULL", "identity TEXT NOT NULL UNIQUE") +
                 "; INSERT INTO games SELECT * FROM games_new; DROP TABLE games_new;")
db.commit()
PY
    ;;
  *)
    psql -q -v ON_ERROR_STOP=1 "$old_db" \
      -c "DROP INDEX games_holder; ALTER TABLE games ADD CONSTRAINT games_identity_key UNIQUE (identity)" ||
      fail "could not make the old PostgreSQL store"
    ;;
esac
DB=$old_db start_board O --listen 127.0.0.1:0 --workers 1 --uploads-per-minute 0 || finish
api POST "$O_URL/api/replays" "$FIXTURES/long.bwreplay"
[ "$STATUS" = 201 ] || fail "the true copy into an old store: status $STATUS: $BODY"
id=$(field "$BODY" "j['id']")
wait_judged "$O_URL" "$id"
[ "$(field "$BODY" "j['state'], j['listed']")" = "verified True" ] || fail "the true copy into an old store: $BODY"
api GET "$O_URL/api/replays/$forged"
[ "$(field "$BODY" "j['state'], j['verdict']['verdict'] != 'verified'")" = "refused True" ] || fail "the old store's forged copy: $BODY"
stop_board O
finish
