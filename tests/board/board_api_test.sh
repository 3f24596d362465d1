#!/usr/bin/env bash
# The board's API on loopback over a real store (SQLite unless BOARD_DB names
# a PostgreSQL): the fixture games listed in order with their figures, the
# same game twice, forgeries refused, files that are no replay turned away
# and nothing stored for them, the rate limit, reverify and remove.
source "$(dirname "$0")/../lib/opening.sh" "$@"
source "$(dirname "$0")/board_lib.sh"

start_board B --listen 127.0.0.1:0 --workers 2 --uploads-per-minute 0 --play "$WORK" || finish

# The fixtures, sent from the lowest score up; each is new and waits.
declare -A id_of
for f in drops level-time ten-minutes long; do
  api POST "$B_URL/api/replays?name=ZED" "$FIXTURES/$f.bwreplay"
  [ "$STATUS" = 201 ] || fail "$f: status $STATUS: $BODY"
  [ "$(field "$BODY" "j['state']")" = pending ] || [ "$(field "$BODY" "j['state']")" = verified ] || fail "$f: $BODY"
  id_of[$f]=$(field "$BODY" "j['id']")
done
for f in "${!id_of[@]}"; do wait_judged "$B_URL" "${id_of[$f]}"; done

# The table: best score first, each row the verifier's figures; the footer's
# name wins over the sender's.
api GET "$B_URL/api/board?top=10"
table=$(field "$BODY" "'\n'.join('%s %s %s %s %s %s' % (e['rank'], e['name'], e['score'], e['lines'], e['level'], e['time']) for e in j['entries'])")
expected="1 HHKKKKK 7860 148 15 5:30
2 EVE 1350 30 3 10:42
3 DORA 15 3 0 5:01
4 CY 0 0 0 0:09"
[ "$table" = "$expected" ] || fail "the table: $table"
api GET "$B_URL/api/board?top=2"
[ "$(field "$BODY" "len(j['entries'])")" = 2 ] || fail "top=2: $BODY"
for bad in 0 1001 x -3; do
  api GET "$B_URL/api/board?top=$bad"
  [ "$STATUS" = 400 ] || fail "top=$bad: $STATUS"
done
api GET "$B_URL/api/replays/${id_of[long]}"
[ "$(field "$BODY" "j['verdict']['verdict'], j['verdict']['score'], j['verdict']['finished'], j['listed']")" = "verified 7860 True True" ] ||
  fail "long's answer: $BODY"

# Its bytes come back as sent.
curl -s -o "$WORK/back.bwreplay" "$B_URL/api/replays/${id_of[ten-minutes]}/file"
cmp -s "$WORK/back.bwreplay" "$FIXTURES/ten-minutes.bwreplay" || fail "the replay's bytes came back changed"

# The same game again, as it was and under another footer: the first sender keeps it.
forge "$FIXTURES/drops.bwreplay" "$WORK/drops-zoe.bwreplay" footer-name=ZOE
for f in "$FIXTURES/drops.bwreplay" "$WORK/drops-zoe.bwreplay"; do
  api POST "$B_URL/api/replays?name=ABC" "$f"
  [ "$STATUS" = 200 ] || fail "$(basename "$f") again: status $STATUS"
  [ "$(field "$BODY" "j['id'], j['already'], j['state'], j['name']")" = "${id_of[drops]} already on the board as ${id_of[drops]} verified CY" ] ||
    fail "$(basename "$f") again: $BODY"
done
# curl -T sends PUT.
BODY=$(curl -s -T "$FIXTURES/long.bwreplay" "$B_URL/api/replays")
[ "$(field "$BODY" "j['id']")" = "${id_of[long]}" ] || fail "curl -T: $BODY"

# Forgeries, each sent first to a store of their own, are stored and
# refused with the verifier's reason.
DB=sqlite:$WORK/forgeries.sqlite start_board F --listen 127.0.0.1:0 --workers 2 --uploads-per-minute 0 || finish
while read -r fixture how state word listed reason; do
  forge "$FIXTURES/$fixture.bwreplay" "$WORK/$how.bwreplay" "$how"
  api POST "$F_URL/api/replays" "$WORK/$how.bwreplay"
  [ "$STATUS" = 201 ] || { fail "$how: status $STATUS: $BODY"; continue; }
  id=$(field "$BODY" "j['id']")
  wait_judged "$F_URL" "$id"
  got=$(field "$BODY" "j['state'], j['verdict']['verdict'], j['listed']")
  [ "$got" = "$state $word $listed" ] || fail "$how: $got ($BODY)"
  [ "$reason" = - ] || grep -q -- "${reason//_/ }" <<<"$(field "$BODY" "j['verdict'].get('what', j['verdict'].get('reason'))")" ||
    fail "$how: the reason: $BODY"
  page=$(curl -s "$F_URL/game/$id")
  if [ "$word" = differs ]; then
    grep -q 'refused: it differs at' <<<"$page" || fail "$how: the game's page: $page"
  else
    grep -q "refused: $word: " <<<"$page" || fail "$how: the game's page: $page"
  fi
done <<'CASES'
long score refused bad-end False its_footer_does_not_match:_score_8860
ten-minutes checkpoint refused differs False -
drops start refused bad-start False not_a_game's_start:_Score_is_500
long keys refused differs False -
level-time unfinished refused differs False the_game_ended_where_the_recording_goes_on
CASES
api GET "$F_URL/api/board"
[ "$(field "$BODY" "len(j['entries'])")" = 0 ] || fail "a refused or unfinished game was listed: $BODY"
# The same game under a forged footer, sent after the real one, is the real one.
api POST "$B_URL/api/replays" "$WORK/score.bwreplay"
[ "$(field "$BODY" "j['id'], j['state']")" = "${id_of[long]} verified" ] || fail "a forged footer of a listed game: $BODY"
stop_board F

# No replay at all: a clear answer, nothing stored.
forge "$FIXTURES/long.bwreplay" "$WORK/truncated.bwreplay" truncated
forge "$FIXTURES/long.bwreplay" "$WORK/newer.bwreplay" newer
printf 'not a replay at all' >"$WORK/junk"
: >"$WORK/empty"
head -c 538653 /dev/zero >"$WORK/huge"
api GET "$B_URL/metrics"
before=$(grep -c . <<<"$(grep -v '^#' <<<"$BODY")")
stored_before=$(grep -E '^blockwell_board_games_(waiting|verified|refused) ' <<<"$BODY" | awk '{s+=$2} END {print s}')
while read -r file query code words; do
  [ "$query" = - ] && query=""
  api POST "$B_URL/api/replays$query" "$WORK/$file"
  [ "$STATUS" = "$code" ] || fail "$file$query: status $STATUS, not $code: $BODY"
  grep -q -- "$words" <<<"$(field "$BODY" "j['error']")" || fail "$file$query: $BODY"
done <<'CASES'
truncated.bwreplay - 400 not a replay this board reads
newer.bwreplay - 400 recorded by format 3
junk - 400 not a replay this board reads
empty - 400 not a replay this board reads
huge - 413 larger than any replay
newer.bwreplay ?name=abc 400 capitals
newer.bwreplay ?name=ABCDEFGH 400 capitals
newer.bwreplay ?name=A%3Cb%3E 400 capitals
CASES
# Sent as a form (curl's --data-binary without a type), a replay past the
# HTTP library's 8 KiB for forms: told how to send it, nothing stored.
form=$(curl -s -w '\n%{http_code}' --data-binary "@$FIXTURES/ten-minutes.bwreplay" "$B_URL/api/replays")
[ "${form##*$'\n'}" = 415 ] && grep -q "application/octet-stream" <<<"$form" || fail "a replay sent as a form: $form"
api GET "$B_URL/metrics"
stored_after=$(grep -E '^blockwell_board_games_(waiting|verified|refused) ' <<<"$BODY" | awk '{s+=$2} END {print s}')
[ "$stored_before" = "$stored_after" ] || fail "a refused body was stored: $stored_before then $stored_after"
[ "$before" -gt 0 ] || fail "no metrics"
grep -q '^blockwell_board_games_listed 4$' <<<"$BODY" || fail "metrics: $BODY"
grep -q '^blockwell_board_verifier_seconds_total [0-9.]*$' <<<"$BODY" || fail "metrics: $BODY"

# The other answers.
api GET "$B_URL/healthz"
[ "$STATUS $BODY" = "200 ok" ] || fail "healthz: $STATUS $BODY"
api GET "$B_URL/api/about"
[ "$(field "$BODY" "j['name']")" = blockwell-board ] || fail "about: $BODY"
for path in /api/replays/999999 /api/replays/0 /api/replays/x /api/replays/999999/file /game/999999 /nothing; do
  api GET "$B_URL$path"
  [ "$STATUS" = 404 ] || fail "$path: status $STATUS"
done
page=$(curl -s "$B_URL/")
for name in HHKKKKK EVE DORA CY; do grep -q ">$name</a>" <<<"$page" || fail "the board page lacks $name"; done
page=$(curl -s "$B_URL/game/${id_of[long]}")
grep -q "href=\"/play/?watch-url=/api/replays/${id_of[long]}/file\"" <<<"$page" || fail "no Watch on the game's page"
grep -q "href=\"/api/replays/${id_of[long]}/file\"" <<<"$page" || fail "no download on the game's page"

# The game's page at /play/: a compressed copy where the browser takes it,
# every answer checked again with the board (ETag), nothing outside its folder.
mkdir -p "$WORK/play/sub"
printf '<p>the page</p>' >"$WORK/play/index.html"
printf 'br bytes' >"$WORK/play/index.html.br"
printf 'gz bytes' >"$WORK/play/index.html.gz"
printf 'plain' >"$WORK/play/sub/a.wasm"
printf 'secret' >"$WORK/secret.txt"
start_board P serve --listen 127.0.0.1:0 --play "$WORK/play" || finish
while read -r path accept body encoding type; do
  headers=$(curl -s --path-as-is -D - -o "$WORK/got" -H "Accept-Encoding: ${accept//_/ }" "$P_URL$path" | tr -d '\r')
  body=${body//_/ }
  [ "$(cat "$WORK/got")" = "$body" ] || fail "$path ($accept): '$(cat "$WORK/got")', not '$body'"
  got_encoding=$(sed -n 's/^Content-Encoding: //ip' <<<"$headers")
  [ "${got_encoding:--}" = "$encoding" ] || fail "$path ($accept): encoding '$got_encoding'"
  grep -qi "^Content-Type: $type" <<<"$headers" || fail "$path: $headers"
  grep -qi '^Cache-Control: no-cache' <<<"$headers" || fail "$path: no Cache-Control: $headers"
  grep -qi '^Vary: Accept-Encoding' <<<"$headers" || fail "$path: no Vary: $headers"
done <<'CASES'
/play/ br,_gzip br_bytes br text/html
/play/index.html gzip;q=1.0,_deflate gz_bytes gzip text/html
/play/index.html br;q=0,_identity <p>the_page</p> - text/html
/play/sub/a.wasm br plain - application/wasm
CASES
tag=$(curl -s -D - -o /dev/null -H 'Accept-Encoding: br' "$P_URL/play/" | tr -d '\r' | sed -n 's/^ETag: //ip')
[ "$(curl -s -o /dev/null -w '%{http_code}' -H 'Accept-Encoding: br' -H "If-None-Match: $tag" "$P_URL/play/")" = 304 ] ||
  fail "no 304 for the same ETag"
for path in /play/../secret.txt /play/%2e%2e/secret.txt /play/sub/../../secret.txt /play//etc/passwd /play/missing.js; do
  code=$(curl -s --path-as-is -o "$WORK/got" -w '%{http_code}' "$P_URL$path")
  [ "$code" = 404 ] || [ "$code" = 400 ] || fail "$path: status $code"
  grep -q secret "$WORK/got" && fail "$path gave a file outside the page's folder"
done
stop_board P

# Past the rate: 429 and Retry-After; behind a proxy on loopback each
# client's address counts for itself.
start_board R --listen 127.0.0.1:0 --workers 1 --uploads-per-minute 3 --trust-proxy || finish
for n in 1 2 3 4; do
  API_HEADERS="X-Forwarded-For: 192.0.2.1" api POST "$R_URL/api/replays" "$FIXTURES/drops.bwreplay"
  want=200
  [ "$n" = 4 ] && want=429
  [ "$STATUS" = "$want" ] || fail "upload $n from one address: status $STATUS"
done
retry=$(curl -s -D - -o /dev/null --data-binary @"$FIXTURES/drops.bwreplay" -H 'X-Forwarded-For: 192.0.2.1' "$R_URL/api/replays" | tr -d '\r' | sed -n 's/^Retry-After: //ip')
[ -n "$retry" ] && [ "$retry" -ge 1 ] && [ "$retry" -le 60 ] || fail "Retry-After: '$retry'"
API_HEADERS="X-Forwarded-For: 10.0.0.1, 192.0.2.2" api POST "$R_URL/api/replays" "$FIXTURES/drops.bwreplay"
[ "$STATUS" = 200 ] || fail "another client behind the proxy: status $STATUS"
stop_board R
stop_board B

# reverify with a verifier that now finds every game different: each leaves
# the table, its old verdict kept; the real verifier again brings them back.
# Unknown keys and verdict words are kept and shown.
cat >"$WORK/strict" <<'SH'
#!/bin/sh
echo '{"file": "x", "verdict": "bad-end", "format": 2, "verifier": "stricter 2.0", "what": "the <end> & more", "exit": 1}'
exit 1
SH
chmod +x "$WORK/strict"
out=$("$BOARD" reverify --db "$BOARD_DB" --verifier "$WORK/strict" --workers 2)
grep -q '^reverified 4 games: 4 moved$' <<<"$out" || fail "reverify: $out"
start_board B --listen 127.0.0.1:0 --workers 1 --play "$WORK" || finish
api GET "$B_URL/api/board"
[ "$(field "$BODY" "len(j['entries'])")" = 0 ] || fail "after reverify: $BODY"
api GET "$B_URL/api/replays/${id_of[long]}"
[ "$(field "$BODY" "j['state'], j['verdict']['verdict'], j['verdict']['format'], j['earlier'][0]['verdict']")" = "refused bad-end 2 verified" ] ||
  fail "after reverify: $BODY"
page=$(curl -s "$B_URL/game/${id_of[long]}")
grep -q 'the &lt;end&gt; &amp; more' <<<"$page" || fail "the game's page does not show the new keys escaped"
grep -q 'stricter 2.0' <<<"$page" || fail "the game's page does not show the verifier"
stop_board B
out=$("$BOARD" reverify --db "$BOARD_DB" --verifier "$BUILD_DIR/blockwell-script")
grep -q '^reverified 4 games: 4 moved$' <<<"$out" || fail "reverify again: $out"
out=$("$BOARD" reverify --db "$BOARD_DB" --verifier "$BUILD_DIR/blockwell-script")
grep -q '^reverified 4 games: 0 moved$' <<<"$out" || fail "reverify with nothing moved: $out"

# A game verified as far as it was played, left unfinished, is never listed.
cat >"$WORK/unfinished" <<'SH'
#!/bin/sh
echo '{"file": "x", "verdict": "verified", "score": 99999, "lines": 1, "level": 0, "time": "0:01", "name": "", "finished": false, "date": "", "build": "", "exit": 0}'
SH
chmod +x "$WORK/unfinished"
out=$("$BOARD" reverify --db "$BOARD_DB" --verifier "$WORK/unfinished")
grep -q '^reverified 4 games: 4 moved$' <<<"$out" || fail "reverify to unfinished: $out"
start_board B --listen 127.0.0.1:0 --workers 1 || finish
api GET "$B_URL/api/board"
[ "$(field "$BODY" "len(j['entries'])")" = 0 ] || fail "an unfinished game was listed: $BODY"
api GET "$B_URL/api/replays/${id_of[long]}"
[ "$(field "$BODY" "j['state'], j['listed']")" = "verified False" ] || fail "unfinished: $BODY"
grep -q 'left unfinished: not on the table' <<<"$(curl -s "$B_URL/game/${id_of[long]}")" || fail "the unfinished game's page"
stop_board B
out=$("$BOARD" reverify --db "$BOARD_DB" --verifier "$BUILD_DIR/blockwell-script")
grep -q "^reverified 4 games: 4 moved$" <<<"$out" || fail "reverify back from unfinished: $out"

# remove: off the table, its reason kept; an unknown game is an error.
"$BOARD" remove "${id_of[long]}" "played with a second keyboard" --db "$BOARD_DB" >/dev/null || fail "remove"
"$BOARD" remove 999999 "no such" --db "$BOARD_DB" 2>/dev/null && fail "remove of no game succeeded"
start_board B --listen 127.0.0.1:0 --workers 1 || finish
api GET "$B_URL/api/board"
[ "$(field "$BODY" "[e['name'] for e in j['entries']]")" = "['EVE', 'DORA', 'CY']" ] || fail "after remove: $BODY"
api GET "$B_URL/api/replays/${id_of[long]}"
[ "$(field "$BODY" "j['state'], j['reason']")" = "removed played with a second keyboard" ] || fail "removed: $BODY"
grep -q 'taken off the board: played with a second keyboard' <<<"$(curl -s "$B_URL/game/${id_of[long]}")" ||
  fail "the removed game's page"
finish
