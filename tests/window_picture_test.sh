#!/bin/bash
# The picture in a real window (blockwell_window_tests), on a private X
# server: once with the X server doing the stretch, once with the game
# doing it itself (BLOCKWELL_SOFTWARE_PICTURE=1).
#
# Usage: bash window_picture_test.sh BUILD_DIR SOURCE_DIR
set -u
BUILD_DIR=$(cd "${1:?build dir}" && pwd)
NAME=window_picture_test
source "$(dirname "$0")/lib/xserver.sh"
x_require
[ -x "$BUILD_DIR/blockwell_window_tests" ] || { echo "$NAME: $BUILD_DIR/blockwell_window_tests not built"; exit 1; }

x_start

status=0
for software in 0 1; do
  echo "$NAME: BLOCKWELL_SOFTWARE_PICTURE=$software"
  BLOCKWELL_SOFTWARE_PICTURE=$software SDL_AUDIODRIVER=dummy "$BUILD_DIR/blockwell_window_tests" </dev/null || status=1
done
[ "$status" = 0 ] && echo "$NAME: passed"
exit $status
