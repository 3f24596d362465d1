#!/bin/bash
# The picture in a real window (blockwell_window_tests), on a private X
# server, once on each path: the renderer's (BLOCKWELL_PICTURE=renderer:
# textures through OpenGL, here drawn by a software rasteriser) and the
# game's own stretch into the window surface (BLOCKWELL_PICTURE=software).
#
# Usage: bash window_picture_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
source "$(dirname "$0")/../lib/xserver.sh"
x_require
command -v import >/dev/null || x_missing "ImageMagick is not installed (apt-get install imagemagick)"
[ -x "$BUILD_DIR/blockwell_window_tests" ] || { echo "$NAME: $BUILD_DIR/blockwell_window_tests not built"; exit 1; }

x_start

for path in renderer software; do
  echo "$NAME: BLOCKWELL_PICTURE=$path"
  BLOCKWELL_PICTURE=$path SDL_AUDIODRIVER=dummy "${EMULATOR[@]}" "$BUILD_DIR/blockwell_window_tests" </dev/null || status=1
done
finish
