# What both of the page's benches do first, sourced from the project's
# root: the page built, Debian's Chromium and the page tests' locked
# playwright-core there; sets `machine`, the words for the table's line
# on where it was made.
scripts/build-web.sh >/dev/null
source scripts/setup.sh
blockwell_install chromium
(cd tests/web && { [ -f node_modules/.package-lock.json ] || npm ci --no-audit --no-fund --loglevel=error; })
machine="$(nproc) processors, $(uname -sr), $(/usr/lib/chromium/chromium --version 2>/dev/null | head -1), headless"
