#!/usr/bin/env bash
# Two worker processes on one PostgreSQL share a queue of games: every game
# judged once, none lost, none played by both. Needs BOARD_DB to name a
# PostgreSQL (tests/board/run.sh starts one); skipped without it.
source "$(dirname "$0")/../lib/opening.sh" "$@"
case ${BOARD_DB:-} in
  sqlite:* | "") echo "$NAME: skipped: BOARD_DB names no PostgreSQL"; exit 77 ;;
esac
source "$(dirname "$0")/board_lib.sh"

# The verifier notes each game it plays: its worker and the file's hash.
cat >"$WORK/noting" <<SH
#!/bin/sh
echo "\$PPID \$(sha256sum <"\$3" | cut -c1-64)" >>"$WORK/played"
sleep 0.05
exec "$BUILD_DIR/blockwell-script" "\$@"
SH
chmod +x "$WORK/noting"

start_board S serve --listen 127.0.0.1:0 --uploads-per-minute 0 || finish
games=40
for n in $(seq "$games"); do
  # Each its own game: the start's score raised by a step of its own.
  forge "$FIXTURES/drops.bwreplay" "$WORK/g$n.bwreplay" "start=$n"
done
for n in $(seq "$games"); do
  api POST "$S_URL/api/replays" "$WORK/g$n.bwreplay"
  [ "$STATUS" = 201 ] || fail "game $n: status $STATUS $BODY"
done
start_board W1 work --workers 2 --verifier "$WORK/noting" || finish
start_board W2 work --workers 2 --verifier "$WORK/noting" || finish
for _ in $(seq 600); do
  api GET "$S_URL/metrics"
  grep -q '^blockwell_board_games_waiting 0$' <<<"$BODY" && break
  sleep 0.1
done
grep -q "^blockwell_board_games_refused $games\$" <<<"$BODY" || fail "not every game judged: $BODY"
grep -q "^blockwell_board_verifications_total $games\$" <<<"$BODY" || fail "a game judged twice: $BODY"
played=$(wc -l <"$WORK/played")
distinct=$(cut -d' ' -f2 "$WORK/played" | sort -u | wc -l)
[ "$played" = "$games" ] && [ "$distinct" = "$games" ] || fail "$played plays of $distinct games, not $games once each"
[ "$(cut -d' ' -f1 "$WORK/played" | sort -u | wc -l)" = 2 ] || fail "the two workers did not share the queue"
finish
