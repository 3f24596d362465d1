#!/usr/bin/env bash
# kill -9 of the server and of a worker halfway through a game: every
# accepted replay is there after the restart, gets its verdict, and is on the
# table once. Over SQLite unless BOARD_DB names a PostgreSQL.
source "$(dirname "$0")/../lib/opening.sh" "$@"
source "$(dirname "$0")/board_lib.sh"

# A verifier that says when it starts (its id, for the test to end it) and
# takes its time, so that its worker can be killed in the middle.
cat >"$WORK/slow" <<SH
#!/bin/sh
echo \$\$ >>"$WORK/started"
sleep 2
exec "$BUILD_DIR/blockwell-script" "\$@"
SH
chmod +x "$WORK/slow"

start_board S serve --listen 127.0.0.1:0 --uploads-per-minute 0 || finish
declare -A id_of
for f in drops level-time long; do
  api POST "$S_URL/api/replays" "$FIXTURES/$f.bwreplay"
  [ "$STATUS" = 201 ] || fail "$f: status $STATUS"
  id_of[$f]=$(field "$BODY" "j['id']")
done
# The server dies; what it accepted was stored before it answered.
stop_board S
start_board S serve --listen 127.0.0.1:0 || finish
for f in drops level-time long; do
  api GET "$S_URL/api/replays/${id_of[$f]}"
  [ "$(field "$BODY" "j['state']")" = pending ] || fail "$f after the server's kill: $BODY"
done

# A worker killed while its verifier plays the first game; its verifier ends by its id too.
start_board W work --workers 1 --verifier "$WORK/slow" --verify-seconds 3 || finish
for _ in $(seq 100); do [ -s "$WORK/started" ] && break; sleep 0.05; done
[ -s "$WORK/started" ] || fail "the worker never started its verifier"
stop_board W
kill -9 "$(head -n 1 "$WORK/started")" 2>/dev/null
api GET "$S_URL/api/replays/${id_of[drops]}"
[ "$(field "$BODY" "j['state']")" = pending ] || fail "a game half verified is not waiting: $BODY"

# Another worker takes it once the lease of the one killed is over.
start_board W work --workers 2 --verify-seconds 3 || finish
for f in drops level-time long; do
  wait_judged "$S_URL" "${id_of[$f]}"
  [ "$(field "$BODY" "j['state'], 'earlier' in j")" = "verified False" ] || fail "$f: $BODY"
done
api GET "$S_URL/api/board"
[ "$(field "$BODY" "sorted(e['id'] for e in j['entries']) == sorted([${id_of[drops]}, ${id_of[level-time]}, ${id_of[long]}])")" = True ] ||
  fail "the table after the kills: $BODY"
# Sent again after it all, each is the one stored.
api POST "$S_URL/api/replays" "$FIXTURES/long.bwreplay"
[ "$STATUS $(field "$BODY" "j['id']")" = "200 ${id_of[long]}" ] || fail "long again: $STATUS $BODY"
finish
