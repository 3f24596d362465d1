# What the board's shell tests share; sourced after tests/lib/opening.sh.
#   BOARD         the program; BOARD_DB the store the tests use (a SQLite
#                 file in WORK unless the caller gives a PostgreSQL string)
#   start_board VAR ARGS...  starts it in the background on a free port of
#                 127.0.0.1; sets VAR_PID and VAR_URL
#   stop_board VAR           kill -9 of it (and waits), by its id
#   forge IN OUT HOW         tests/board/forge_replay.cpp's files
#   api METHOD PATH [FILE]   a request: the status in STATUS, the body in BODY
#   field JSON EXPR          a value of a JSON answer (Python's expression on j)
#   wait_judged URL ID       until the game's state is no longer pending
BOARD="$BUILD_DIR/blockwell-board"
FIXTURES="$SOURCE_DIR/tests/fixtures/replays"
BOARD_DB=${BOARD_DB:-sqlite:$WORK/board.sqlite}
board_pids=()
stop_all_boards() {
  for p in "${board_pids[@]}"; do kill -9 "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap stop_all_boards EXIT

start_board() {
  local var=$1
  shift
  local log="$WORK/$var.log"
  # The verifier's folders in WORK: a worker killed halfway leaves its
  # folder, and WORK goes at the end whatever happened.
  mkdir -p "$WORK/tmp"
  TMPDIR=$WORK/tmp "$BOARD" "$@" --db "${DB:-$BOARD_DB}" >"$log" 2>"$WORK/$var.err" &
  local pid=$!
  board_pids+=("$pid")
  eval "${var}_PID=$pid"
  for _ in $(seq 200); do
    if grep -q '^listening on \|^working' "$log"; then break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  local url
  url=$(sed -n 's/^listening on //p' "$log")
  eval "${var}_URL=$url"
  grep -q '^listening on \|^working' "$log" || { fail "$var did not start: $(cat "$WORK/$var.err")"; return 1; }
}

stop_board() {
  local pid_var="${1}_PID"
  kill -9 "${!pid_var}" 2>/dev/null || true
  wait "${!pid_var}" 2>/dev/null || true
}

forge() { "$BUILD_DIR/board-forge" "$@" || fail "board-forge $*"; }

api() {
  local method=$1 url=$2 file=${3:-} extra=()
  [ -z "$file" ] || [ -f "$file" ] || fail "no file $file"
  [ -n "$file" ] && extra=(--data-binary "@$file" -H 'Content-Type: application/octet-stream')
  BODY=$(curl -s -X "$method" "${extra[@]}" ${API_HEADERS:+-H "$API_HEADERS"} -w '\n%{http_code}' "$url")
  STATUS=${BODY##*$'\n'}
  BODY=${BODY%$'\n'*}
  BODY=${BODY%$'\n'}
}

field() {
  python3 -c 'import json,sys
j = json.loads(sys.argv[1])
v = eval(sys.argv[2])
print(" ".join(map(str, v)) if isinstance(v, tuple) else v)' "$1" "$2"
}

wait_judged() {
  local url=$1 id=$2
  for _ in $(seq 300); do
    api GET "$url/api/replays/$id"
    [ "$STATUS" = 200 ] && [ "$(field "$BODY" "j['state']")" != pending ] && return 0
    sleep 0.1
  done
  fail "game $id was not judged in 30 s: $BODY"
  return 1
}
