#!/usr/bin/env bash
# Builds the game for 64-bit ARM Linux (a Raspberry Pi on Debian 12 or
# Raspberry Pi OS, arm64) in build-arm64/, cross-compiled on this machine:
#
#   scripts/build-arm64.sh [CMAKE_OPTION...]    # e.g. -DBUILD_TESTING=ON
#
# It adds arm64 to dpkg's architectures when missing and installs Debian's
# cross compilers, qemu-user (which runs the tests) and the arm64 -dev
# packages of SDL2, libxmp, libpng and GoogleTest beside the machine's own.
# The music, the blank table and the icon are made by the tools built for
# this machine (build-arm64/host-tools), so the build runs nothing of arm64.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
source scripts/lib/foreign-arch.sh

arch=arm64
blockwell_arm64_packages=(crossbuild-essential-arm64 qemu-user-static file
  libsdl2-dev:$arch libxmp-dev:$arch libpng-dev:$arch libgtest-dev:$arch)
blockwell_foreign_architecture "$arch"
blockwell_install "${blockwell_packages[@]}" "${blockwell_arm64_packages[@]}"

OUT=build-arm64
started=$SECONDS
cmake -S . -B "$OUT" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-aarch64-linux-gnu.cmake" "$@" >/dev/null
cmake --build "$OUT" -j "$(nproc)"
echo "Built $OUT/blockwell for $arch in $((SECONDS - started)) s"
