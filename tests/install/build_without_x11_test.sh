#!/bin/bash
# The game builds on a machine with no X11 development files: pkg-config is
# shown only SDL2, libxmp, libpng (and the zlib it names) and GoogleTest, and
# the configure and the game's build must go through; the game must link no
# X11 library of its own (SDL picks its video drivers when it runs).
#
# Usage: bash build_without_x11_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
# The sanitizer build would only repeat this with other flags.
if grep -q '^BLOCKWELL_SANITIZE:BOOL=ON' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null; then
  echo "$NAME: skipped in the sanitizer build"
  exit 0
fi
command -v readelf >/dev/null || { echo "$NAME: FAIL: no readelf (binutils)"; exit 1; }

# A cross build's (arm64) test builds for the same machine, with its
# toolchain file and its pkg-config.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$BUILD_DIR/CMakeCache.txt"; }
TOOLCHAIN=$(cached CMAKE_TOOLCHAIN_FILE)
PKG_CONFIG=$(cached PKG_CONFIG_EXECUTABLE)
PKG_CONFIG=${PKG_CONFIG:-pkg-config}

mkdir "$WORK/pkgconfig"
for module in sdl2 libxmp libpng zlib gtest; do
  pc="$("$PKG_CONFIG" --variable=pcfiledir "$module" 2>/dev/null)/$module.pc"
  [ -f "$pc" ] || { echo "$NAME: FAIL: no $module.pc on this machine"; exit 1; }
  # libpng.pc is a link to libpng16.pc: the file itself, under both names.
  cp -L "$pc" "$WORK/pkgconfig/"
done
cp -L "$WORK/pkgconfig/libpng.pc" "$WORK/pkgconfig/libpng16.pc"

export PKG_CONFIG_LIBDIR="$WORK/pkgconfig" PKG_CONFIG_PATH=""
if "$PKG_CONFIG" --exists x11; then
  echo "$NAME: FAIL: pkg-config still sees x11"
  exit 1
fi
if ! cmake -S "$SOURCE_DIR" -B "$WORK/build" -DBUILD_TESTING=ON ${TOOLCHAIN:+-DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN"} \
  >"$WORK/configure.log" 2>&1; then
  echo "$NAME: FAIL: the configure failed"
  tail -20 "$WORK/configure.log"
  exit 1
fi
if ! cmake --build "$WORK/build" --target blockwell -j "$(nproc)" >"$WORK/build.log" 2>&1; then
  echo "$NAME: FAIL: the game did not build"
  tail -30 "$WORK/build.log"
  exit 1
fi
needed=$(readelf -d "$WORK/build/blockwell" | awk '/NEEDED/ {print $NF}' | tr -d '[]')
echo "$NAME: the game needs: $(echo $needed)"
if echo "$needed" | grep -q '^libX'; then
  echo "$NAME: FAIL: the game links an X11 library"
  status=1
fi
echo "$needed" | grep -q '^libSDL2' || { echo "$NAME: FAIL: the game does not link SDL2"; status=1; }
finish
