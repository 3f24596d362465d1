#!/usr/bin/env bash
# What the picture costs the browser, today's path beside the others tried
# (chosen by ?picture-path= for the bench alone), in one run: builds the
# page, runs bench/web/picture.mjs in Debian's headless Chromium and writes
# its table to bench/web/PICTURE.md. Not part of the test run.
# BENCH_SECONDS, BENCH_REPEATS, BENCH_SIZES, BENCH_SCREENS and
# BENCH_SETTINGS choose the spans (see picture.mjs).
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/web/prepare.sh
table=$(node bench/web/picture.mjs)
{
  echo "# What the picture costs the browser"
  echo
  echo "Made by \`bench/web/picture.sh\` on $machine; spans of ${BENCH_SECONDS:-10} s, ${BENCH_REPEATS:-3} of each path, alternated; load average $(cut -d' ' -f1 /proc/loadavg) at the end."
  echo "Percent of one core; each cell the least–most of the repeats, today's path → the other."
  echo
  echo "$table"
} >bench/web/PICTURE.md
echo "$table"
