#!/usr/bin/env bash
# Sets up, builds and runs every test: the suite as it ships, again under
# AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets for a
# bounded time, and each further build (the browser, Windows, the Debian
# package) with its own tests. Every stage runs; the last line sums them up.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
blockwell_install "${blockwell_packages[@]}" "${blockwell_test_packages[@]}"

passed=0
failed=0
failures=()
stage() {
  local name=$1 start=$SECONDS
  shift
  echo "==== $name"
  if ("$@"); then
    passed=$((passed + 1))
    echo "==== $name: passed in $((SECONDS - start)) s"
  else
    failed=$((failed + 1))
    failures+=("$name")
    echo "==== $name: FAILED after $((SECONDS - start)) s"
  fi
}

# A stage runs as a condition, where "set -e" does not reach: each step is chained.
suite() {
  blockwell_build build -DBUILD_TESTING=ON -DBLOCKWELL_WERROR=ON &&
    (cd build && ctest --output-on-failure -j "$(nproc)")
}
sanitized_suite() {
  blockwell_build build-sanitize -DBUILD_TESTING=ON -DBLOCKWELL_WERROR=ON -DBLOCKWELL_SANITIZE=ON &&
    (cd build-sanitize && ctest --output-on-failure -j "$(nproc)")
}

# The same tree with clang: it must build as cleanly as with GCC.
clang_build() {
  CC=clang CXX=clang++ blockwell_build build-clang -DBUILD_TESTING=ON -DBLOCKWELL_WERROR=ON
}

stage "the suite" suite
stage "the clang build" clang_build
stage "the suite under the sanitizers" sanitized_suite
# Each fuzz target for a bounded time, over its regression cases first.
stage "fuzzing" fuzz/run.sh 30
# The game in a browser tab: the page, and its tests in headless Chromium.
stage "the browser build" eval 'scripts/build-web.sh -DBLOCKWELL_WERROR=ON && tests/web/run.sh'
# Windows: cross-built, then run under wine (the music and the table from build/).
stage "the Windows build" eval 'scripts/build-windows.sh build && tests/windows/run.sh build-windows build'
# The Debian package: built in a scratch copy, then checked and run unpacked.
stage "the Debian package" eval 'scripts/build-deb.sh && tests/deb/run.sh'
# The Raspberry Pi's (arm64): cross-built, its suite and its package under qemu-user.
stage "the arm64 build" tests/arm64/run.sh

[ ${#failures[@]} -eq 0 ] || echo "failed stages: ${failures[*]}"
echo "stages: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
