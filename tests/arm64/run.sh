#!/usr/bin/env bash
# The arm64 build (a Raspberry Pi's), checked on this machine under
# qemu-user, each step timed:
#   1. scripts/build-arm64.sh builds build-arm64/ with the tests (-Werror);
#      its programs must be arm64's;
#   2. its whole suite under qemu-user, in parallel as the native suite
#      runs: ctest puts the emulator before each test, and the tests before
#      each child they start; the window and Wayland tests on X servers of
#      their own;
#   3. the README's pictures made by both builds, the same bytes
#      (tests/arm64/snaps_test.sh);
#   4. scripts/build-deb.sh --arch arm64, the package's checks (lintian,
#      AppStream, the desktop entry, its layout), then the package installed
#      with dpkg into an arm64 Debian system made once with debootstrap
#      (tests/arm64/system.sh, cached in ~/.cache/blockwell) and its first
#      run there under Xvfb, which must show the title.
#
# Usage: tests/arm64/run.sh [NATIVE_BUILD_DIR]   (default build/, built when missing)
set -euo pipefail
cd "$(dirname "$0")/../.."
SOURCE_DIR=$(pwd)
NATIVE=${1:-build}
source scripts/setup.sh
NAME=arm64_stage
# On an arm64 machine (a Pi itself) the suite and the package stages are
# already the arm64 ones.
if [ "$(dpkg --print-architecture)" = arm64 ]; then
  echo "$NAME: this machine is arm64: its own suite and package are the arm64 build's"
  exit 0
fi
blockwell_install "${blockwell_packages[@]}" "${blockwell_test_packages[@]}" debootstrap qemu-user-static file

failed=()
step_started=$SECONDS
step() { echo "$NAME: $1 in $((SECONDS - step_started)) s"; step_started=$SECONDS; }
fail() { echo "$NAME: FAIL: $1"; failed+=("$1"); }

# 1. The build.
scripts/build-arm64.sh -DBUILD_TESTING=ON -DBLOCKWELL_WERROR=ON
kind=$(file -b build-arm64/blockwell)
echo "$NAME: build-arm64/blockwell: $kind"
[[ $kind == *"ARM aarch64"* ]] || fail "build-arm64/blockwell is not an arm64 program"
step "built"

# 2. The suite.
(cd build-arm64 && ctest --output-on-failure -j "$(nproc)") || fail "the arm64 suite under qemu-user"
step "the suite under qemu-user ran"

# 3. The pictures, against the native build's.
[ -x "$NATIVE/blockwell-script" ] || blockwell_build "$NATIVE" -DBUILD_TESTING=ON -DBLOCKWELL_WERROR=ON
bash tests/arm64/snaps_test.sh "$NATIVE" build-arm64 . || fail "the snaps of the two builds"
step "the snaps compared"

# 4. The package.
if scripts/build-deb.sh --arch arm64; then
  deb="build-deb/blockwell_$(dpkg-parsechangelog -S Version)_arm64.deb"
  bash tests/deb/contents_test.sh "$deb" || fail "the arm64 package's contents"
  step "the package built and checked"
  # The system holds what the package depends on, so that dpkg installs it
  # as apt would have after fetching them.
  mapfile -t depends < <(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed -E 's/\([^)]*\)//g; s/\|.*//; s/[[:space:]]//g' | grep .)
  source tests/arm64/system.sh
  if system=$(arm64_system "${depends[@]}"); then
    step "the arm64 system ready ($system)"
    BLOCKWELL_DEB_PICTURE="build-deb/deb-title-arm64.png" bash tests/deb/first_run_test.sh "$deb" "$SOURCE_DIR" "$system" ||
      fail "the arm64 package's first run"
    step "the package installed and run in it"
  else
    fail "the arm64 system"
  fi
else
  fail "the arm64 package's build"
fi

# The stage's whole processor time: user and system time of everything it
# ran (the builds, the suite, the X servers, qemu), as the shell's times
# counts them ("1m2.5s 0m3.1s" for the children).
# (Written to a file: in a pipe or $(...) it would count a new shell's.)
times >build-arm64/stage-times.txt
cpu=$(awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); s += t[1] * 60 + t[2] } printf "%.0f", s }' \
  build-arm64/stage-times.txt)
echo "$NAME: $SECONDS s, processor time $cpu s"
if [ ${#failed[@]} -gt 0 ]; then
  echo "$NAME: FAILED: ${failed[*]}"
  exit 1
fi
echo "$NAME: passed"
