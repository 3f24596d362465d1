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
blockwell_install chromium
# Node.js and npm may come from elsewhere than Debian's packages; only what
# is missing is installed.
command -v node >/dev/null || blockwell_install nodejs
command -v npm >/dev/null || blockwell_install npm
export BUILD_DIR=${BUILD_DIR:-$root/build}
export BLOCKWELL_WEB_PAGE=${BLOCKWELL_WEB_PAGE:-$root/build-web}
[ -f "$BLOCKWELL_WEB_PAGE/index.html" ] || { echo "No page in $BLOCKWELL_WEB_PAGE: run scripts/build-web.sh first." >&2; exit 1; }
[ -f "$BUILD_DIR/CMakeCache.txt" ] || cmake -S . -B "$BUILD_DIR" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target blockwell-script endless-mod blank-hisdat >/dev/null

cd "$here"
# The locked versions, installed once; playwright-core brings no browser of
# its own and fetches none.
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
node --test --test-reporter=tap ./*.test.mjs
