#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each one: first over its
# regression cases (every finding is kept there), then from its seed corpus
# for SECONDS (default 30) with WORKERS processes each (default 1), for the
# TARGETS named (default all five). Prints the executions each target
# survived with no finding.
#   fuzz/run.sh                    # the bounded run of ./test.sh
#   fuzz/run.sh 1800 8             # a longer run
#   fuzz/run.sh 1800 8 program     # one target
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
workers=${2:-1}
targets=${3:-high_scores module program replay settings}
root=$(pwd)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DBLOCKWELL_FUZZ=ON >/dev/null
fuzz_targets=()
for t in $targets; do fuzz_targets+=("fuzz_$t"); done
cmake --build build-fuzz -j "$(nproc)" --target "${fuzz_targets[@]}" >/dev/null

work=$(mktemp -d /tmp/blockwell-fuzz-run-XXXXXX)
trap 'rm -rf "$work"' EXIT
# Each target's process makes a scratch folder of its own: here, so that one
# a crash or a timeout left goes with the rest.
mkdir -p "$work/tmp"
export TMPDIR="$work/tmp"
status=0
for target in $targets; do
  binary="$root/build-fuzz/fuzz_$target"
  cases=("$root/fuzz/regressions/$target"/*)
  cases=("${cases[@]/*\/.keep/}")
  for c in "${cases[@]}"; do
    [ -f "$c" ] || continue
    "$binary" "$c" >/dev/null 2>&1 || { echo "fuzz_$target: regression case $c fails"; status=1; }
  done
  corpus="$work/$target"
  mkdir -p "$corpus"
  cp "$root/fuzz/corpus/$target"/* "$corpus/"
  (
    cd "$work"
    if [ "$workers" -gt 1 ]; then mode=(-fork="$workers" -ignore_crashes=0); else mode=(); fi
    code=0
    "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$work/$target-" "${mode[@]}" "$corpus" >"$work/$target.log" 2>&1 || code=$?
    echo "$code" >"$work/$target.code"
  ) &
done
wait || true
for target in $targets; do
  log="$work/$target.log"
  runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' | tail -1 || true)
  [ -n "$runs" ] || runs=$(grep -oE '^#[0-9]+' "$log" | tr -d '#' | sort -n | tail -1 || true)
  if ls "$work/$target-"* >/dev/null 2>&1; then
    echo "fuzz_$target: FINDING after ${runs:-?} executions; the input is kept in fuzz/regressions/$target/"
    cp "$work/$target-"* "$root/fuzz/regressions/$target/"
    grep -E 'ERROR|SUMMARY' "$log" | head -5
    status=1
  elif [ "$(cat "$work/$target.code" 2>/dev/null)" != 0 ] || [ -z "$runs" ]; then
    # A target that stopped early, or ran nothing, is no proof of anything.
    echo "fuzz_$target: stopped with exit code $(cat "$work/$target.code" 2>/dev/null || echo '?') after ${runs:-no} executions, keeping no input"
    tail -5 "$log"
    status=1
  else
    echo "fuzz_$target: $runs executions in ${seconds} s, no finding"
  fi
done
exit $status
