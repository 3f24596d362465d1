# The libraries the browser build links, built for WebAssembly from Debian's
# own source packages: zlib, libpng and libxmp. No registry offers them for
# wasm, and the Emscripten ports would have to be downloaded from elsewhere.
# Source it after scripts/setup.sh, then:
#   web_deps_build        builds what is missing and prints the prefix that
#                         holds include/ and lib/ of all three
#   web_deps_licenses     prints "TITLE<TAB>FILE" for the licence notice of
#                         each library and run-time the page links in
# Each library is cached in ~/.cache/blockwell/wasm-<pkg>-<source version>/,
# with its source's debian/copyright, so a fresh clone reuses the builds;
# the prefix the build uses is made of links into those folders.

# shellcheck source=debian-source.sh
source "$(dirname "${BASH_SOURCE[0]}")/debian-source.sh"
# shellcheck source=licenses.sh
source "$(dirname "${BASH_SOURCE[0]}")/licenses.sh"

# The folder a package's wasm build is cached in.
web_deps_cache_dir() {
  local package=$1 version
  version=$(debian_source_version "$package")
  [ -n "$version" ] || { echo "no source package $package" >&2; return 1; }
  echo "$BLOCKWELL_CACHE/wasm-$package-${version//[:~]/_}"
}

# Builds one package into its cache folder unless it is there already.
# $2 names the shell function that builds it: called in the unpacked source
# with the install prefix and the prefix of what it depends on.
web_deps_one() {
  local package=$1 builder=$2 deps=${3:-} cache
  cache=$(web_deps_cache_dir "$package") || return 1
  # The recipe itself is part of the result: a changed one builds again.
  local recipe
  recipe=$(declare -f "$builder" | sha256sum | cut -c1-16)
  if [ -f "$cache/ready" ] && [ "$(cat "$cache/ready")" = "$recipe" ]; then
    echo "$cache"
    return 0
  fi
  echo "Building $package for WebAssembly into $cache" >&2
  rm -rf "$cache"
  mkdir -p "$cache/prefix"
  local work tree
  work=$(mktemp -d)
  tree=$(debian_source_fetch "$package" "$work") || return 1
  # The build's chatter goes to a log kept beside the result.
  if ! (cd "$tree" && "$builder" "$cache/prefix" "$deps") >"$cache/build.log" 2>&1; then
    echo "Building $package for WebAssembly failed; the log: $cache/build.log" >&2
    tail -n 30 "$cache/build.log" >&2
    rm -rf "$work"
    return 1
  fi
  # The notice goes out with the page: kept with the build it belongs to.
  cp "$tree/debian/copyright" "$cache/copyright"
  rm -rf "$work"
  echo "$recipe" >"$cache/ready"
  echo "$cache"
}

web_deps_zlib() {
  local prefix=$1
  CFLAGS="-Os" emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j"$(nproc)" libz.a &&
    emmake make install
}

web_deps_libpng() {
  local prefix=$1 zlib=$2
  emcmake cmake -S . -B build-wasm -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
    -DZLIB_INCLUDE_DIR="$zlib/include" -DZLIB_LIBRARY="$zlib/lib/libz.a" -DCMAKE_FIND_ROOT_PATH="$zlib" &&
    cmake --build build-wasm -j"$(nproc)" &&
    cmake --install build-wasm
}

web_deps_libxmp() {
  local prefix=$1
  # A cross build: configure must not try to run what it compiles. The
  # page plays the module packed with it, so the unpackers of compressed
  # and Amiga-packed modules stay out of the download.
  CFLAGS="-Os" emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" \
    --disable-shared --enable-static --disable-depackers --disable-prowizard &&
    emmake make -j"$(nproc)" &&
    emmake make install
}

web_deps_build() {
  command -v emcc >/dev/null || blockwell_install emscripten
  local zlib png xmp
  zlib=$(web_deps_one zlib web_deps_zlib) || return 1
  png=$(web_deps_one libpng1.6 web_deps_libpng "$zlib/prefix") || return 1
  xmp=$(web_deps_one libxmp web_deps_libxmp) || return 1
  echo "$zlib/prefix;$png/prefix;$xmp/prefix"
}

# The libraries as LICENSES.txt names them, by source package.
web_deps_libraries="zlib zlib
libpng1.6 libpng
libxmp libxmp"

web_deps_licenses() {
  local package name cache
  while read -r package name; do
    cache=$(web_deps_cache_dir "$package") || return 1
    debian_source_copyright "$package" "$cache/copyright" || return 1
    printf '%s (Debian source package %s %s)\t%s\n' "$name" "$package" \
      "$(debian_source_version "$package")" "$cache/copyright"
  done <<<"$web_deps_libraries"
  # Emscripten links its own run-time into the page: the JavaScript glue,
  # libc++ and libc++abi, compiler-rt, musl's C library, dlmalloc. Its
  # copyright file covers them all; the notices of libc++ and musl as the
  # package ships them go along.
  local emcc
  emcc=$(command -v emcc) || { echo "licenses: no emcc" >&2; return 1; }
  licenses_installed "Emscripten and its run-time: JavaScript glue, libc++, libc++abi, compiler-rt, musl, dlmalloc" "$emcc" || return 1
  local system file
  system=$(dirname "$(readlink -f "$emcc")")/system/lib
  for file in libc/musl/COPYRIGHT libcxx/CREDITS.TXT libcxxabi/CREDITS.TXT; do
    [ -s "$system/$file" ] || { echo "licenses: no $system/$file" >&2; return 1; }
  done
  printf 'musl, as Emscripten ships it\t%s\n' "$system/libc/musl/COPYRIGHT"
  printf 'libc++, as Emscripten ships it: its authors\t%s\n' "$system/libcxx/CREDITS.TXT"
  printf 'libc++abi, as Emscripten ships it: its authors\t%s\n' "$system/libcxxabi/CREDITS.TXT"
}
