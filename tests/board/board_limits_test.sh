#!/usr/bin/env bash
# The verifier's child: a verifier that hangs is stopped at its wall-clock
# limit, one killed by a signal or one that says nothing gets the board's
# own verdict, and one that cannot be run judges nothing (the game waits).
# The child has no descriptor of the board's, its home is its own empty
# folder, and that folder is gone after it. Over SQLite.
source "$(dirname "$0")/../lib/opening.sh" "$@"
source "$(dirname "$0")/board_lib.sh"
mkdir -p "$WORK/tmp" "$WORK/v"

cat >"$WORK/v/hang" <<'SH'
#!/bin/sh
exec sleep 60
SH
cat >"$WORK/v/crash" <<'SH'
#!/bin/sh
kill -SEGV $$
SH
cat >"$WORK/v/silent" <<'SH'
#!/bin/sh
exit 0
SH
# Says what it was given: its open descriptors, its home and what is in it,
# its folder and its arguments.
cat >"$WORK/v/nosy" <<'PY'
#!/usr/bin/python3
import json, os, sys
def is_open(fd):
    try:
        os.fstat(fd)
        return True
    except OSError:
        return False
home = os.environ.get("HOME", "")
print(json.dumps({"verdict": "nosy", "fds": " ".join(str(fd) for fd in range(1024) if is_open(fd)),
                  "home": home, "pwd": os.getcwd(), "inside": " ".join(sorted(os.listdir(home))),
                  "args": " ".join(sys.argv[1:]), "env": " ".join(sorted(os.environ))}))
PY
chmod +x "$WORK/v/"*

n=0
while read -r verifier state word reason; do
  n=$((n + 1))
  forge "$FIXTURES/drops.bwreplay" "$WORK/g$n.bwreplay" "start=$n"
  DB=sqlite:$WORK/$verifier.sqlite TMPDIR=$WORK/tmp start_board B --listen 127.0.0.1:0 --workers 1 \
    --verifier "$WORK/v/$verifier" --verify-seconds 1 || finish
  api POST "$B_URL/api/replays" "$WORK/g$n.bwreplay"
  id=$(field "$BODY" "j['id']")
  if [ "$state" = pending ]; then
    # Given time for more than one try, it still waits, and the worker says why.
    sleep 1.5
    api GET "$B_URL/api/replays/$id"
    [ "$(field "$BODY" "j['state'], j['verdict']")" = "pending None" ] || fail "$verifier: $BODY"
    grep -q "cannot run the verifier" "$WORK/B.err" || fail "$verifier: the worker said: $(cat "$WORK/B.err")"
  else
    wait_judged "$B_URL" "$id"
    [ "$(field "$BODY" "j['state'], j['verdict']['verdict']")" = "$state $word" ] || fail "$verifier: $BODY"
    [ "$reason" = - ] || grep -q -- "${reason//_/ }" <<<"$(field "$BODY" "j['verdict'].get('reason', '')")" ||
      fail "$verifier: the reason: $BODY"
  fi
  if [ "$verifier" = nosy ]; then
    got=$(field "$BODY" "j['verdict']['fds'], '|', j['verdict']['inside'], '|', j['verdict']['env'], j['verdict']['home'] == j['verdict']['pwd'], j['verdict']['home'].startswith('$WORK/tmp/blockwell-board-'), j['verdict']['args'] == '--verify --json ' + j['verdict']['home'] + '/replay.bwreplay'")
    [ "$got" = "0 1 2 | replay.bwreplay | HOME LC_ALL PATH TMPDIR True True True" ] || fail "the child was given: $got: $BODY"
  fi
  stop_board B
  [ -z "$(ls -A "$WORK/tmp")" ] || fail "$verifier left $(ls -A "$WORK/tmp")"
  rm -rf "$WORK/tmp/"*
done <<'CASES'
hang refused too-slow stopped_after_1_s
crash refused stopped signal_11
silent refused no-verdict no_verdict
nosy refused nosy -
missing pending - -
CASES
finish
