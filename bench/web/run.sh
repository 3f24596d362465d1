#!/usr/bin/env bash
# The page's figures: builds the page (scripts/build-web.sh), runs
# bench/web/bench.mjs in Debian's headless Chromium and writes the table to
# bench/web/RESULTS.md. Not part of the test run.
#   BENCH_SECONDS   length of each processor-time span (default 20)
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/build-web.sh >/dev/null
source scripts/setup.sh
blockwell_install chromium
(cd tests/web && { [ -f node_modules/.package-lock.json ] || npm ci --no-audit --no-fund --loglevel=error; })
table=$(node bench/web/bench.mjs)
machine="$(nproc) processors, $(uname -sr), $(/usr/lib/chromium/chromium --version 2>/dev/null | head -1), headless"
{
  echo "# The page's figures"
  echo
  echo "Made by \`bench/web/run.sh\` on $machine; load average $(cut -d' ' -f1 /proc/loadavg) at the end."
  echo
  echo "$table"
  echo
  cat bench/web/HOW.md
} >bench/web/RESULTS.md
echo "$table"
