#!/usr/bin/env bash
# The package as built: laid out as Debian keeps games, clean for lintian
# (no error, no warning), its desktop entry and its AppStream metainfo valid
# and pointing at files the package holds, the metainfo's release the
# package's own version, and the game's licence the one of LICENSE.
#
# Usage: bash contents_test.sh DEB
set -euo pipefail
DEB=$(readlink -f "${1:?the .deb to check}")
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)

NAME=deb_contents_test
WORK=$(mktemp -d "${TMPDIR:-/tmp}/blockwell-$NAME-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
FAILURES=0
fail() { echo "$NAME: FAIL: $1"; FAILURES=$((FAILURES + 1)); }
# A check whose tool is missing is skipped with a line saying so, but not
# under CI, where every check must run.
have() {
  command -v "$1" >/dev/null && return 0
  echo "$NAME: $1 is not installed (apt-get install $2): its check is skipped"
  [ -z "${CI:-}" ] || fail "CI is set, so the $1 check may not be skipped"
  return 1
}

ROOT="$WORK/root"
dpkg-deb -x "$DEB" "$ROOT"
ID=example.blockwell.blockwell
METAINFO="$ROOT/usr/share/metainfo/$ID.metainfo.xml"
DESKTOP="$ROOT/usr/share/applications/blockwell.desktop"

# Debian's games layout: the command in /usr/games, the program and its
# shared files in folders of the game's own under /usr/lib/games and
# /usr/share/games; what desktops and man look for in its usual place.
for f in usr/games/blockwell usr/lib/games/blockwell/blockwell \
         usr/share/games/blockwell/endless.mod usr/share/games/blockwell/his.dat \
         usr/share/applications/blockwell.desktop usr/share/icons/hicolor/48x48/apps/blockwell.png \
         usr/share/icons/hicolor/64x64/apps/blockwell.png usr/share/icons/hicolor/128x128/apps/blockwell.png \
         usr/share/icons/hicolor/256x256/apps/blockwell.png usr/share/icons/hicolor/scalable/apps/blockwell.svg \
         usr/share/man/man6/blockwell.6.gz usr/share/doc/blockwell/copyright \
         usr/share/metainfo/$ID.metainfo.xml; do
  [ -s "$ROOT/$f" ] || fail "$f is not in the package"
done
for f in usr/games/blockwell usr/lib/games/blockwell/blockwell; do
  [ -x "$ROOT/$f" ] || fail "$f is not executable"
done
[ "$(stat -c %s "$ROOT/usr/share/games/blockwell/his.dat")" = 170 ] || fail "the blank table is not 170 bytes"
# Nothing beside them.
allowed='^\./usr/(games/blockwell|(lib|share)/games/blockwell/.*|share/(applications|icons|man|metainfo|doc/blockwell)/.*|share/lintian/overrides/blockwell)$'
stray=$(cd "$ROOT" && find . -type f | { grep -E -v "$allowed" || true; })
[ -z "$stray" ] || fail "files outside the game's folders: $(tr '\n' ' ' <<<"$stray")"

# The desktop entry and the metainfo name each other's files.
grep -q '^Exec=blockwell$' "$DESKTOP" || fail "the desktop entry does not start the blockwell command"
grep -q '^Icon=blockwell$' "$DESKTOP" || fail "the desktop entry's icon is not blockwell"
grep -q '<launchable type="desktop-id">blockwell.desktop</launchable>' "$METAINFO" ||
  fail "the metainfo does not launch blockwell.desktop"
grep -q "<id>$ID</id>" "$METAINFO" || fail "the metainfo's id is not its file's name"
grep -q '<icon type="stock">blockwell</icon>' "$METAINFO" || fail "the metainfo names no blockwell icon"
# Each icon the size its folder says.
for size in 48 64 128 256; do
  png="$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/blockwell.png"
  [ -s "$png" ] || continue
  [ "$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')" = "${size}x${size}" ] ||
    fail "the ${size}x${size} icon is not that size"
done
grep -q '<svg [^>]*viewBox="0 0 128 128"' "$ROOT/usr/share/icons/hicolor/scalable/apps/blockwell.svg" ||
  fail "the scalable icon is no SVG of the icon"

# The release in the metainfo is the version the package was built as.
version=$(dpkg-deb -f "$DEB" Version)
upstream=${version%-*}
grep -q "<release version=\"$upstream\"" "$METAINFO" ||
  fail "the metainfo has no release $upstream (the package's version is $version)"

# The licence: the copyright file says Expat, and its stand-alone paragraph
# holds the text of LICENSE (the indent and the "." of blank lines taken off);
# the metainfo says MIT, and CC0 for itself.
COPYRIGHT="$ROOT/usr/share/doc/blockwell/copyright"
grep -q '^License: Expat$' "$COPYRIGHT" || fail "the copyright file does not give the game the Expat licence"
given=$(awk 'BEGIN { RS = "" } /^License: Expat\n/ { sub(/^License: Expat\n/, ""); print }' "$COPYRIGHT" |
  sed -e 's/^ //' -e 's/^\.$//')
expected=$(sed -n '/^Permission is hereby granted/,$p' "$SOURCE_DIR/LICENSE")
if [ -z "$expected" ] || [ "$given" != "$expected" ]; then
  fail "the copyright file's Expat text is not the text of LICENSE"
fi
grep -q '<project_license>MIT</project_license>' "$METAINFO" || fail "the metainfo does not give the MIT licence"
grep -q '<metadata_license>CC0-1.0</metadata_license>' "$METAINFO" || fail "the metainfo's own licence is not CC0-1.0"

if have lintian lintian; then
  if lintian --fail-on error,warning -I "$DEB" >"$WORK/lintian.log" 2>&1; then
    cat "$WORK/lintian.log" # its notes at the information level, if any
    echo "$NAME: lintian: no error, no warning"
  else
    cat "$WORK/lintian.log"
    fail "lintian found errors or warnings"
  fi
fi
if have appstreamcli appstream; then
  appstreamcli validate --no-net "$METAINFO" >"$WORK/appstream.log" 2>&1 ||
    { cat "$WORK/appstream.log"; fail "appstreamcli found the metainfo invalid"; }
  appstreamcli validate-tree --no-net "$ROOT" >"$WORK/appstream-tree.log" 2>&1 ||
    { cat "$WORK/appstream-tree.log"; fail "appstreamcli found the installed tree invalid"; }
fi
if have desktop-file-validate desktop-file-utils; then
  desktop-file-validate "$DESKTOP" || fail "desktop-file-validate found the desktop entry invalid"
fi

if [ "$FAILURES" -gt 0 ]; then echo "$NAME: $FAILURES failure(s)"; exit 1; fi
echo "$NAME: passed"
