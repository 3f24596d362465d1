#!/usr/bin/env bash
# The page's figures: builds the page (scripts/build-web.sh), runs
# bench/web/bench.mjs in Debian's headless Chromium and writes the table to
# bench/web/RESULTS.md. Not part of the test run.
#   BENCH_SECONDS   length of each processor-time span (default 20)
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/web/prepare.sh
table=$(node bench/web/bench.mjs)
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
