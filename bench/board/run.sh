#!/usr/bin/env bash
# The board's figures on this machine (never part of the tests), written to
# bench/board/RESULTS.md:
#   - new games sent a second to one `serve` process on loopback, with their
#     answer times (p50, p99), beside GET /healthz from the same clients as
#     the reference (the server's floor), over SQLite and over PostgreSQL
#     (a throwaway cluster, pg_virtualenv, as root);
#   - the verifier's run on each fixture in the board's child with its
#     limits, beside the verifier run bare: games verified a second on one
#     core, and the ten-minute game's time.
# Bounded: each load runs SECONDS (default 10) with CLIENTS (default 16).
#   bench/board/run.sh [SECONDS] [CLIENTS]
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/setup.sh
blockwell_install "${blockwell_packages[@]}" "${blockwell_board_packages[@]}"
seconds=${1:-10}
clients=${2:-16}
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DBUILD_TESTING=ON -DBLOCKWELL_BOARD=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target blockwell-board blockwell-script board-bench >/dev/null
work=$(mktemp -d /tmp/blockwell-board-bench-XXXXXX)
board=""
stop() {
  [ -z "$board" ] || { kill "$board" 2>/dev/null || true; wait "$board" 2>/dev/null || true; }
  rm -rf "$work"
}
trap stop EXIT
fixture=tests/fixtures/replays/drops.bwreplay

# One serve process (no workers: the sending alone), its port printed.
uploads() {
  local db=$1
  "$build/blockwell-board" serve --db "$db" --listen 127.0.0.1:0 --uploads-per-minute 0 >"$work/serve.log" 2>&1 &
  board=$!
  for _ in $(seq 100); do grep -q '^listening on' "$work/serve.log" && break; sleep 0.05; done
  local url
  url=$(sed -n 's/^listening on //p' "$work/serve.log")
  "$build/board-bench" uploads "$url" "$seconds" "$clients" "$fixture"
  kill "$board"
  wait "$board" 2>/dev/null || true
  board=""
}

{
  echo "# The board's figures"
  echo
  echo "Measured by \`bench/board/run.sh $seconds $clients\` on $(date -u +%Y-%m-%d), $(nproc) processors"
  echo "($(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)), the machine shared with other work."
  echo
  echo "## Uploads: one \`serve\` process, $clients clients on loopback, ${seconds} s each"
  echo
  echo "SQLite (one file, WAL):"
  echo
  echo '```'
  uploads "sqlite:$work/board.sqlite"
  echo '```'
  echo
  echo "PostgreSQL 15 (a local cluster, over TCP on loopback):"
  echo
  echo '```'
  export -f uploads
  export build work seconds clients fixture
  pg_virtualenv -- bash -c 'uploads "postgresql://$PGUSER@$PGHOST:$PGPORT/$PGDATABASE"' 2>/dev/null | grep -v ' LOG: '
  echo '```'
  echo
  echo "## Verifying: one core, each fixture 20 times"
  echo
  echo '```'
  for f in tests/fixtures/replays/*.bwreplay; do
    echo "$(basename "$f") ($(stat -c %s "$f") bytes):"
    taskset -c 0 "$build/board-bench" verify "$PWD/$build/blockwell-script" "$f" 20 | sed 's/^/  /'
  done
  echo '```'
} | tee "$work/RESULTS.md"
cp "$work/RESULTS.md" bench/board/RESULTS.md
