#!/usr/bin/env bash
# The browser tests: the page that scripts/build-web.sh wrote, in Debian's
# headless Chromium driven by playwright-core, beside the headless platform
# of the native build for the same scripts.
#   BUILD_DIR            the native build (default build/): blockwell-script,
#                        endless.mod and the blank his.dat come from there
#   BLOCKWELL_WEB_PAGE   the page (default build-web/)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cd "$root"
source scripts/setup.sh
# A browser with a window for the test of a minimised one needs an X server
# and a window manager (on a bare X server nothing minimises a window).
blockwell_install chromium xvfb openbox
# Node.js and npm may come from elsewhere than Debian's packages; only what
# is missing is installed.
command -v node >/dev/null || blockwell_install nodejs
command -v npm >/dev/null || blockwell_install npm
# First the pure rules of the page's scripts, by Node.js alone, in a second:
# no page, no browser (tests/web/unit/).
node --test --test-reporter=tap "$here"/unit/*.test.mjs
export BUILD_DIR=${BUILD_DIR:-$root/build}
export BLOCKWELL_WEB_PAGE=${BLOCKWELL_WEB_PAGE:-$root/build-web}
[ -f "$BLOCKWELL_WEB_PAGE/index.html" ] || { echo "No page in $BLOCKWELL_WEB_PAGE: run scripts/build-web.sh first." >&2; exit 1; }
[ -f "$BUILD_DIR/CMakeCache.txt" ] || cmake -S . -B "$BUILD_DIR" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target blockwell-script endless-mod blank-hisdat >/dev/null

# The X server and the window manager, for this run only.
work=$(mktemp -d "${TMPDIR:-/tmp}/blockwell-web-XXXXXX")
xvfb="" openbox=""
stop_x() {
  if [ -n "$openbox" ]; then kill "$openbox" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap stop_x EXIT
# What the tests and Chromium make in the temporary folder goes in this
# run's, removed with it however a test ended.
mkdir "$work/tmp"
export TMPDIR=$work/tmp
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
if [ -s "$work/display" ]; then
  export BLOCKWELL_WEB_DISPLAY=":$(head -n 1 "$work/display")"
  DISPLAY=$BLOCKWELL_WEB_DISPLAY openbox --sm-disable >"$work/openbox.log" 2>&1 &
  openbox=$!
else
  echo "tests/web: Xvfb did not start; the minimised window's test is skipped" >&2
  cat "$work/xvfb.log" >&2
fi

# The page built again from a copy of the sources in another folder: the same bytes.
"$here/reproducible.sh"

cd "$here"
# The locked versions, installed once; playwright-core brings no browser of
# its own and fetches none.
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
node --test --test-reporter=tap ./*.test.mjs
