#!/usr/bin/env bash
# The page's build is reproducible: these sources, copied to another folder
# and built there with their own build folder, give the page byte for byte
# (no random id, no path of the builder's), so its build hash is the same
# and no player downloads it again for nothing. Compared with the page in
# BLOCKWELL_WEB_PAGE (default build-web/), which must be the build of these
# sources; the music, the table and the icons come from the native build in
# BUILD_DIR (default build/) for both. The libraries for WebAssembly are
# cached (~/.cache/blockwell): what it costs is the second build of the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
page=${BLOCKWELL_WEB_PAGE:-$root/build-web}
native=$(cd "${BUILD_DIR:-$root/build}" && pwd)
[ -f "$page/blockwell-worker.js" ] || { echo "No page in $page: run scripts/build-web.sh first." >&2; exit 1; }
if ! git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "tests/web/reproducible.sh: $root is no git checkout, whose files it copies: skipped" >&2
  exit 0
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/blockwell-reproducible-XXXXXX")
trap 'rm -rf "$work"' EXIT
# The sources as they are now: the tracked files that are there and the new
# ones not ignored.
mkdir "$work/elsewhere"
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [ -f "$file" ] && printf '%s\0' "$file"; done |
  tar --null -T - -cf -) | tar -xf - -C "$work/elsewhere"
if ! (cd "$work/elsewhere" && BLOCKWELL_NATIVE_BUILD=$native scripts/build-web.sh) >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  echo "tests/web/reproducible.sh: the second build failed" >&2
  exit 1
fi
if ! diff -rq --exclude=cmake "$page" "$work/elsewhere/build-web" >"$work/diff" 2>&1; then
  echo "tests/web/reproducible.sh: the same sources built in another folder give another page:" >&2
  cat "$work/diff" >&2
  echo "(or $page is not the build of these sources: scripts/build-web.sh makes it)" >&2
  exit 1
fi
build=$(grep -o "^const Build = '[0-9a-f]*'" "$page/blockwell-worker.js" | cut -d"'" -f2)
echo "ok - the page built again in another folder is the same, file for file (build $build)"
