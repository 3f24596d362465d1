#!/usr/bin/env bash
# Sets up, builds and runs the tests, stage by stage: the suite as it ships,
# a clang build, the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzz targets for a bounded time, and each
# further build (the browser, Windows, the Debian package, arm64) with its
# own tests. Each stage installs only what it needs; every stage asked for runs,
# and the last line sums them up.
#
#   ./test.sh                 every stage
#   ./test.sh suite web       the stages named, in the order given
#   ./test.sh --list          the stages and what each runs
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

# The stages, in the order a whole run takes them.
stages=(suite clang sanitizers fuzz web windows deb arm64 board)
declare -A about=(
  [suite]="the suite: GoogleTest suites, whole-program scripts, window tests under Xvfb, Weston for Wayland"
  [clang]="the same tree built with clang, warnings as errors"
  [sanitizers]="the suite again under AddressSanitizer and UndefinedBehaviorSanitizer"
  [fuzz]="each fuzz target for 30 seconds, over its regression cases first"
  [web]="the browser build, and its tests in headless Chromium"
  [windows]="the Windows build, and its tests under wine"
  [deb]="the Debian package, built in a scratch copy, checked and run unpacked"
  [arm64]="the Raspberry Pi's arm64 build: its whole suite and its package under qemu-user"
  [board]="blockwell-board: its store on SQLite and on a throwaway PostgreSQL, its API on loopback, its pages in Chromium"
)
# What each stage needs on the machine beyond the build's own packages; the
# web, Windows and Debian builds' scripts install the rest of theirs.
declare -A needs=(
  [suite]="${blockwell_test_packages[*]}"
  [clang]="libgtest-dev clang"
  [sanitizers]="${blockwell_test_packages[*]}"
  [fuzz]="clang libclang-rt-14-dev"
  [web]="libgtest-dev"
  [windows]="libgtest-dev"
  [deb]=""
  [arm64]="${blockwell_test_packages[*]}"
  [board]="${blockwell_board_packages[*]}"
)

if [ "${1:-}" = "--list" ]; then
  for s in "${stages[@]}"; do printf '%-11s %s\n' "$s" "${about[$s]}"; done
  exit 0
fi
asked=("$@")
[ ${#asked[@]} -gt 0 ] || asked=("${stages[@]}")
for s in "${asked[@]}"; do
  if [ -z "${about[$s]+set}" ]; then
    echo "test.sh: no stage \"$s\"; ./test.sh --list names them" >&2
    exit 64
  fi
done

# Every temporary file of the run, the tests' and their tools' (Chromium's
# profiles, the cluster of pg_virtualenv, a killed test's scratch folder),
# in one folder of the run's own, gone at its end whatever the end was.
run_tmp=$(mktemp -d /tmp/blockwell-run-XXXXXX)
# As open as the system's own, for the tests that run a step as another user.
chmod 1777 "$run_tmp"
trap 'rm -rf "$run_tmp"' EXIT
export TMPDIR=$run_tmp

packages=("${blockwell_packages[@]}")
for s in "${asked[@]}"; do
  # shellcheck disable=SC2206
  packages+=(${needs[$s]})
done
blockwell_install "${packages[@]}"

# The native build the others take their tools and reference snaps from,
# configured as the suite's is, so that a stage run alone builds the same.
native_build() {
  cmake -S . -B build -DBUILD_TESTING=ON -DBLOCKWELL_WERROR=ON >/dev/null &&
    cmake --build build -j "$(nproc)" --target "$@"
}

# A stage runs as a condition, where "set -e" does not reach: each step is chained.
stage_suite() {
  blockwell_build build -DBUILD_TESTING=ON -DBLOCKWELL_WERROR=ON &&
    (cd build && ctest --output-on-failure -j "$(nproc)")
}
stage_clang() {
  CC=clang CXX=clang++ blockwell_build build-clang -DBUILD_TESTING=ON -DBLOCKWELL_WERROR=ON
}
stage_sanitizers() {
  blockwell_build build-sanitize -DBUILD_TESTING=ON -DBLOCKWELL_WERROR=ON -DBLOCKWELL_SANITIZE=ON &&
    (cd build-sanitize && ctest --output-on-failure -j "$(nproc)")
}
stage_fuzz() { fuzz/run.sh 30; }
stage_web() {
  native_build blockwell-script endless-mod blank-hisdat icon &&
    scripts/build-web.sh -DBLOCKWELL_WERROR=ON && tests/web/run.sh
}
# Cross-built, then run under wine (the music and the table from build/).
stage_windows() {
  native_build blockwell-script endless-mod blank-hisdat &&
    scripts/build-windows.sh build && tests/windows/run.sh build-windows build
}
stage_deb() { scripts/build-deb.sh && tests/deb/run.sh; }
# Cross-built for the Raspberry Pi; its suite, snaps and package under qemu-user.
stage_arm64() { tests/arm64/run.sh; }
# The board's own build in build/ (its libraries make it part of it), its
# tests over SQLite and PostgreSQL, and its pages over the browser build.
stage_board() { tests/board/run.sh; }

passed=0
failed=0
failures=()
for s in "${asked[@]}"; do
  start=$SECONDS
  echo "==== $s: ${about[$s]}"
  if ("stage_$s"); then
    passed=$((passed + 1))
    echo "==== $s: passed in $((SECONDS - start)) s"
  else
    failed=$((failed + 1))
    failures+=("$s")
    echo "==== $s: FAILED after $((SECONDS - start)) s"
  fi
done

[ ${#failures[@]} -eq 0 ] || echo "failed stages: ${failures[*]}"
echo "stages: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
