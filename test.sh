#!/usr/bin/env bash
# Sets up, builds and runs every test: the suite as it ships, then again
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
blockwell_install "${blockwell_packages[@]}" "${blockwell_test_packages[@]}"

blockwell_build build -DBUILD_TESTING=ON -DBLOCKWELL_WERROR=ON
(cd build && ctest --output-on-failure -j "$(nproc)")

blockwell_build build-sanitize -DBUILD_TESTING=ON -DBLOCKWELL_WERROR=ON -DBLOCKWELL_SANITIZE=ON
(cd build-sanitize && ctest --output-on-failure -j "$(nproc)")

# Each fuzz target for a bounded time, over its regression cases first.
fuzz/run.sh 30
