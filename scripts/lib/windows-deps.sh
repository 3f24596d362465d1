# The libraries the game needs on Windows (zlib, libpng, libxmp, SDL2),
# cross-built for x86_64-w64-mingw32 from Debian's source packages, static.
# Source it after scripts/setup.sh, then:
#   windows_deps_build        builds what is missing; prints the install
#                             folders, one a line (for the toolchain's
#                             BLOCKWELL_MINGW_PREFIX)
#   windows_deps_licenses     prints "TITLE<TAB>FILE" for the licence notice of
#                             each library and run-time the programs link in
# Each library is installed under $BLOCKWELL_CACHE/mingw-<package>-<version>/
# with its source's debian/copyright, and built again only when its source
# version or its recipe below changes.

source "$(dirname "${BASH_SOURCE[0]}")/debian-source.sh"
source "$(dirname "${BASH_SOURCE[0]}")/licenses.sh"

BLOCKWELL_MINGW_TRIPLE=x86_64-w64-mingw32
BLOCKWELL_MINGW_TOOLCHAIN=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/cmake/toolchain-mingw-w64.cmake

# What cross-building and the tests under wine need on the build machine.
blockwell_windows_packages=(g++-mingw-w64-x86-64-posix cmake make pkg-config dpkg-dev
  wine wine64 zip unzip xvfb xdotool imagemagick)

# The install folder of a source package's current version.
windows_deps_prefix() {
  local version
  version=$(debian_source_version "$1")
  [ -n "$version" ] || { echo "no source package $1" >&2; return 1; }
  echo "$BLOCKWELL_CACHE/mingw-$1-${version#*:}"
}

# The configure line of an autotools package, for the cross compiler.
windows_configure() {
  local prefix=$1
  shift
  ./configure -q --host=$BLOCKWELL_MINGW_TRIPLE --prefix="$prefix" --disable-shared --enable-static \
    CC=$BLOCKWELL_MINGW_TRIPLE-gcc-posix AR=$BLOCKWELL_MINGW_TRIPLE-gcc-ar-posix \
    RANLIB=$BLOCKWELL_MINGW_TRIPLE-gcc-ranlib-posix "$@" >/dev/null
}

# Each recipe runs in the unpacked source, with the install folder and the
# folders already built.

windows_build_zlib() {
  local prefix=$1
  # zlib's configure refuses MinGW; its CMake build makes the static library
  # under a name of its own, which is installed as the usual libz.a.
  cmake -S . -B build-mingw -DCMAKE_TOOLCHAIN_FILE="$BLOCKWELL_MINGW_TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -Wno-deprecated >/dev/null
  cmake --build build-mingw -j "$(nproc)" --target zlibstatic >/dev/null
  mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
  cp zlib.h build-mingw/zconf.h "$prefix/include/"
  cp build-mingw/libzlibstatic.a "$prefix/lib/libz.a"
  cp build-mingw/zlib.pc "$prefix/lib/pkgconfig/"
}

windows_build_libpng() {
  local prefix=$1 zlib=$2
  windows_configure "$prefix" CPPFLAGS="-I$zlib/include" LDFLAGS="-L$zlib/lib"
  make -j "$(nproc)" >/dev/null
  make install >/dev/null 2>&1
}

windows_build_libxmp() {
  local prefix=$1
  windows_configure "$prefix"
  make -j "$(nproc)" >/dev/null
  make install >/dev/null 2>&1
  # Without this the header declares every function as imported from a DLL.
  sed -i 's|^Cflags: \(.*\)$|Cflags: \1 -DBUILDING_STATIC|' "$prefix/lib/pkgconfig/libxmp.pc"
}

windows_build_libsdl2() {
  local prefix=$1
  windows_configure "$prefix"
  make -j "$(nproc)" >/dev/null
  make install >/dev/null 2>&1
  # SDL makes its programs windowed (-mwindows), with no console, entered
  # by its own WinMain (SDL2main), which renames main() to SDL_main. The
  # game is a console program instead, entered by its own main(): it asks
  # for the sound device when started from a console and hands back its
  # exit code there; started from Explorer it drops the console the system
  # made for it. (SDL needs no WinMain of its own on Windows.)
  sed -i 's| -mwindows||; s| -lSDL2main||; s| -Dmain=SDL_main||' "$prefix/lib/pkgconfig/sdl2.pc" "$prefix/bin/sdl2-config"
}

# Builds one package (source package name, recipe, folders it needs) unless
# its install folder holds this version built by this recipe.
windows_deps_one() {
  local package=$1 recipe=$2
  shift 2
  local prefix stamp
  prefix=$(windows_deps_prefix "$package")
  stamp=$(declare -f "$recipe" windows_configure | sha256sum | cut -c1-16)
  if [ "$(cat "$prefix/.built" 2>/dev/null)" != "$stamp" ]; then
    local work tree started=$SECONDS
    work=$(mktemp -d)
    tree=$(debian_source_fetch "$package" "$work")
    rm -rf "$prefix"
    (cd "$tree" && "$recipe" "$prefix" "$@") || {
      rm -rf "$work" "$prefix"
      echo "building $package for Windows failed" >&2
      return 1
    }
    # The notice goes out with the programs: kept with the build it belongs to.
    cp "$tree/debian/copyright" "$prefix/copyright"
    rm -rf "$work"
    echo "$stamp" >"$prefix/.built"
    echo "Built $package for Windows in $((SECONDS - started)) s" >&2
  fi
  echo "$prefix"
}

windows_deps_build() {
  local zlib png xmp sdl
  zlib=$(windows_deps_one zlib windows_build_zlib)
  png=$(windows_deps_one libpng1.6 windows_build_libpng "$zlib")
  xmp=$(windows_deps_one libxmp windows_build_libxmp)
  sdl=$(windows_deps_one libsdl2 windows_build_libsdl2)
  printf '%s\n' "$zlib" "$png" "$xmp" "$sdl"
}

# The libraries as LICENSES.txt names them, by source package, in the order
# windows_deps_build builds them.
windows_deps_libraries="zlib zlib
libpng1.6 libpng
libxmp libxmp
libsdl2 SDL2, Simple DirectMedia Layer"

windows_deps_licenses() {
  local package name prefix
  while read -r package name; do
    prefix=$(windows_deps_prefix "$package") || return 1
    debian_source_copyright "$package" "$prefix/copyright" || return 1
    printf '%s (Debian source package %s %s)\t%s\n' "$name" "$package" \
      "$(debian_source_version "$package")" "$prefix/copyright"
  done <<<"$windows_deps_libraries"
  # -static links the compiler's own run-time into every program.
  local gcc=$BLOCKWELL_MINGW_TRIPLE-gcc-posix
  licenses_installed "GCC's run-time library libgcc" "$($gcc -print-file-name=libgcc.a)" &&
    licenses_installed "GCC's C++ library libstdc++" "$($BLOCKWELL_MINGW_TRIPLE-g++-posix -print-file-name=libstdc++.a)" &&
    licenses_installed "MinGW-w64's C run-time" "$($gcc -print-file-name=libmingwex.a)" &&
    licenses_installed "MinGW-w64's winpthreads" "$($gcc -print-file-name=libwinpthread.a)"
}
