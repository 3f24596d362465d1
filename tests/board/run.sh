#!/usr/bin/env bash
# The board's stage: its build and tests over SQLite, then the same over a
# throwaway PostgreSQL cluster of this run (pg_virtualenv, as root), with
# two workers sharing its queue, then its pages in headless Chromium over
# the browser build (built first when missing: scripts/build-web.sh).
#   BUILD_DIR   the native build with the board (default build/)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cd "$root"
source scripts/setup.sh
blockwell_install "${blockwell_board_packages[@]}"
# Node.js and npm may come from elsewhere than Debian's packages; only what
# is missing is installed.
command -v node >/dev/null || blockwell_install nodejs
command -v npm >/dev/null || blockwell_install npm
export BUILD_DIR=${BUILD_DIR:-$root/build}
cmake -S . -B "$BUILD_DIR" -DBUILD_TESTING=ON -DBLOCKWELL_WERROR=ON -DBLOCKWELL_BOARD=ON >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target blockwell-board board-forge blockwell_board_tests blockwell-script \
  endless-mod blank-hisdat icon >/dev/null

# Everything the tests and their tools make in the temporary folder (a
# killed worker's verifier folder, Chromium's profile, a test's scratch
# folder when its own clean-up never ran) goes in one of this run's, gone at
# its end whatever the end was.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/blockwell-board-run-XXXXXX")
# As open as the system's own: pg_virtualenv hands its files to postgres.
chmod 1777 "$scratch"
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch

echo "== the board over SQLite"
(cd "$BUILD_DIR" && ctest --output-on-failure -j"$(nproc)" -R '^(board_|BoardOptions|BoardPages|ReplayIdentity)')

echo "== the board over PostgreSQL"
# As root pg_virtualenv makes its cluster under one name for the whole
# machine (15/regress) and refuses to make it while one is there. So runs
# on one machine take their turns, and inside its turn a run finds a
# throwaway cluster (pg_virtualenv marks its own) only when a killed run
# left it: it is dropped first, unless a pg_virtualenv of someone else's
# is at work.
lockdir=/run/lock
[ -d "$lockdir" ] && [ -w "$lockdir" ] || lockdir=/tmp
exec 9>"$lockdir/blockwell-board-postgresql.lock"
if ! flock -w 1200 9; then
  echo "tests/board: another run's PostgreSQL tests held this machine's throwaway cluster for 20 minutes" >&2
  exit 1
fi
for marker in /etc/postgresql/*/regress/.by_pg_virtualenv; do
  [ -f "$marker" ] || continue
  version=$(basename "$(dirname "$(dirname "$marker")")")
  if pgrep -x pg_virtualenv >/dev/null; then
    echo "tests/board: the cluster $version/regress is in use by a pg_virtualenv at work" >&2
    exit 1
  fi
  echo "tests/board: dropping the cluster $version/regress a killed run left"
  pg_ctlcluster --mode immediate "$version" regress stop 2>/dev/null || true
  pg_dropcluster "$version" regress
done
# pg_virtualenv makes a cluster as root and drops it at its end, pass or fail.
log=$scratch/pg.log
set +e
pg_virtualenv -- bash -c '
  set -e
  # A database for each test, each store new; both forms of --db.
  for db in api copies copies_old queue kill; do createdb "board_$db"; done
  BOARD_DB="postgresql://$PGUSER@$PGHOST:$PGPORT/board_api" bash tests/board/board_api_test.sh "$BUILD_DIR" .
  BOARD_DB="postgresql://$PGUSER@$PGHOST:$PGPORT/board_copies" \
    OLD_BOARD_DB="postgresql://$PGUSER@$PGHOST:$PGPORT/board_copies_old" bash tests/board/board_copies_test.sh "$BUILD_DIR" .
  BOARD_DB="postgresql://$PGUSER@$PGHOST:$PGPORT/board_queue" bash tests/board/board_queue_test.sh "$BUILD_DIR" .
  BOARD_DB="host=$PGHOST port=$PGPORT dbname=board_kill user=$PGUSER" bash tests/board/board_kill_test.sh "$BUILD_DIR" .
' >"$log" 2>&1 9>&-
pg=$?
exec 9>&-
set -e
# The cluster's own lines only when something failed.
if [ "$pg" = 0 ]; then grep '^board_' "$log"; else cat "$log"; fi
[ "$pg" = 0 ] || { echo "tests/board: the PostgreSQL tests failed" >&2; exit 1; }

echo "== the board's pages in Chromium"
# The browser build (seconds once its dependency builds are cached);
# playwright-core from the page's tests, with Debian's Chromium.
export BLOCKWELL_WEB_PAGE=$root/build-web
BLOCKWELL_NATIVE_BUILD=$BUILD_DIR scripts/build-web.sh -DBLOCKWELL_WERROR=ON >/dev/null
(cd tests/web && { [ -f node_modules/.package-lock.json ] && [ ! package-lock.json -nt node_modules/.package-lock.json ]; } ||
  npm ci --no-audit --no-fund --loglevel=error)
(cd tests/board && node --test --test-reporter=tap pages.test.mjs)
