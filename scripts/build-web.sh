#!/usr/bin/env bash
# Builds the game for a browser tab: build-web/index.html with its .js,
# .wasm and .data, the page's own files, and LICENSES.txt (the notices of
# the libraries and the run-time linked into the page), the service worker
# that keeps them for offline starts, and .gz and .br copies of the large
# files. The same sources give the same bytes, whatever the folders. Installs what is missing
# (Emscripten, Node.js, the native build's packages), builds zlib, libpng
# and libxmp for WebAssembly from Debian's sources once (cached under
# ~/.cache/blockwell), and makes the music, the blank table and the icons
# with the native tools of BLOCKWELL_NATIVE_BUILD (default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
blockwell_install "${blockwell_packages[@]}"
command -v emcc >/dev/null || blockwell_install emscripten
command -v node >/dev/null || blockwell_install nodejs
command -v brotli >/dev/null || blockwell_install brotli
# Debian's emcc runs its JavaScript tools on Debian's node, whose shared
# modules (acorn) are not on node's own path.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
source scripts/lib/web-deps.sh

prefixes=$(web_deps_build)
pkgconfig="" libdirs=""
IFS=';' read -r -a prefix_list <<<"$prefixes"
for p in "${prefix_list[@]}"; do
  pkgconfig+="${pkgconfig:+:}$p/lib/pkgconfig"
  libdirs+=" -L$p/lib"
done

native=${BLOCKWELL_NATIVE_BUILD:-build}
[ -f "$native/CMakeCache.txt" ] || cmake -S . -B "$native" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$native" -j"$(nproc)" --target endless-mod blank-hisdat icon >/dev/null

page=$PWD/build-web
mkdir -p build-web/cmake
# The configure step's chatter goes to a log, shown when it fails.
if ! PKG_CONFIG_PATH=$pkgconfig emcmake cmake -S . -B build-web/cmake -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_PREFIX_PATH="$prefixes" -DBLOCKWELL_WEB_FILES="$(cd "$native" && pwd)" \
  -DBLOCKWELL_WEB_PAGE="$page" -DCMAKE_EXE_LINKER_FLAGS="$libdirs" "$@" >build-web/cmake/configure.log 2>&1; then
  cat build-web/cmake/configure.log >&2
  exit 1
fi
cmake --build build-web/cmake -j"$(nproc)"
# The page's footer links the notices; the list says where each one came from.
web_deps_licenses >build-web/cmake/licenses.list
licenses_write "$page/LICENSES.txt" <build-web/cmake/licenses.list
# Last, the service worker: it names the build by a hash of every file above.
cmake -DPAGE="$page" -DTEMPLATE="$PWD/src/platform/web/page/blockwell-worker.js" \
  -P src/platform/web/page/make-worker.cmake
# Compressed copies beside the large files, for a server that sends them to
# a browser that takes them (scripts/serve-web.sh does); the worker checks
# the bytes they stand for. gzip -n leaves the name and the time out, so the
# same page gives the same copies. A copy has its file's time to the
# nanosecond, by which a server tells a copy left from another build.
for file in index.wasm index.js index.data LICENSES.txt; do
  for copy in "$page/$file.gz" "$page/$file.br"; do
    if [ ! -f "$copy" ] || [ "$page/$file" -nt "$copy" ] || [ "$copy" -nt "$page/$file" ]; then
      rm -f "$copy"
      case $copy in
        *.gz) gzip -9 -n -k "$page/$file" ;;
        *.br) brotli -q 11 -k "$page/$file" ;;
      esac
      touch -r "$page/$file" "$copy"
    fi
  done
done
echo "The page: $page/index.html (scripts/serve-web.sh serves it)"
