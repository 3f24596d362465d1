#!/usr/bin/env bash
# Builds the game for 64-bit Windows in build-windows/ and packs
# build-windows/blockwell-windows-x86_64.zip: blockwell.exe,
# blockwell-script.exe, endless.mod, a blank his.dat, README.txt and
# LICENSES.txt. Every library is linked in statically, so no DLL goes with
# them, and their licence notices go in LICENSES.txt.
#
#   scripts/build-windows.sh [NATIVE_BUILD_DIR]
#
# The music and the blank table are made by the tools of a native build
# (NATIVE_BUILD_DIR, default build-windows/native, configured when missing).
# The libraries for Windows are cross-built once from Debian's source
# packages and kept under ~/.cache/blockwell (scripts/lib/windows-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
source scripts/lib/windows-deps.sh
blockwell_install "${blockwell_packages[@]}" "${blockwell_windows_packages[@]}"

OUT=build-windows
NATIVE=${1:-$OUT/native}
mkdir -p "$OUT"
started=$SECONDS

mapfile -t prefixes < <(windows_deps_build)
prefix_list=$(IFS=';' && echo "${prefixes[*]}")
echo "Windows libraries ready after $((SECONDS - started)) s"
# CMake keeps what pkg-config said: libraries built anew want a new configure.
built=$(for p in "${prefixes[@]}"; do echo "$p $(cat "$p/.built")"; done)
if [ "$built" != "$(cat "$OUT/libraries.built" 2>/dev/null)" ]; then
  rm -f "$OUT/CMakeCache.txt"
  echo "$built" >"$OUT/libraries.built"
fi

cmake -S . -B "$OUT" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64.cmake \
  -DBLOCKWELL_MINGW_PREFIX="$prefix_list" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DBLOCKWELL_WERROR=ON >/dev/null
cmake --build "$OUT" -j "$(nproc)"

# The game's files, from the build machine's own tools.
if [ ! -f "$NATIVE/CMakeCache.txt" ]; then
  cmake -S . -B "$NATIVE" -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$NATIVE" -j "$(nproc)" --target endless-mod blank-hisdat

programs=("$OUT/blockwell.exe" "$OUT/blockwell-script.exe")
for exe in "${programs[@]}"; do
  [ -f "$exe" ] || { echo "build-windows: $exe was not built" >&2; exit 1; }
done
# Each program stands alone: it may load only what every Windows has.
for exe in "${programs[@]}"; do
  x86_64-w64-mingw32-strip "$exe"
  if x86_64-w64-mingw32-objdump -p "$exe" | grep -i 'DLL Name' | grep -Eiv \
    'kernel32|user32|gdi32|winmm|imm32|ole32|oleaut32|shell32|setupapi|version|advapi32|msvcrt|ws2_32|cfgmgr32|dinput8|api-ms-win' \
    >"$OUT/unexpected-dlls.txt"; then
    echo "build-windows: $exe needs DLLs that Windows does not have:" >&2
    cat "$OUT/unexpected-dlls.txt" >&2
    exit 1
  fi
done

staging=$OUT/zip/blockwell
rm -rf "$OUT/zip" "$OUT/blockwell-windows-x86_64.zip"
mkdir -p "$staging"
cp "${programs[@]}" "$NATIVE/endless.mod" "$NATIVE/his.dat" "$staging/"
# The notices of everything linked in, as the libraries' sources and the
# installed cross compiler hold them.
windows_deps_licenses >"$OUT/licenses.list"
licenses_write "$OUT/LICENSES.txt" <"$OUT/licenses.list"
# Windows' own editors want CR LF line ends.
sed 's/$/\r/' dist/windows/README.txt >"$staging/README.txt"
sed 's/$/\r/' "$OUT/LICENSES.txt" >"$staging/LICENSES.txt"
(cd "$OUT/zip" && zip -q -X -r ../blockwell-windows-x86_64.zip blockwell)
echo "Built $OUT/blockwell-windows-x86_64.zip in $((SECONDS - started)) s"
