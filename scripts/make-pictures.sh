#!/usr/bin/env bash
# Makes the README's pictures from the scripts in docs/screens/: each is run
# by blockwell-script in a scratch folder, and its snaps are scaled to a 4:3
# picture of 960 x 720 (crisp pixels first, then a smooth final scale, as the
# game's window does) in docs/pictures/. The same tree gives the same bytes:
# ImageMagick's time and date chunks are left out.
#
#   scripts/make-pictures.sh                 sets up, builds build/, writes docs/pictures/
#   scripts/make-pictures.sh BUILD OUT       from a build already made, into OUT
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ge 1 ]; then
  build=$(cd "$1" && pwd)
  out=${2:?make-pictures.sh BUILD OUT}
else
  source scripts/setup.sh
  blockwell_install "${blockwell_packages[@]}" imagemagick
  blockwell_build build >/dev/null
  build=$(pwd)/build
  out=docs/pictures
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=""
trap '[ -z "$work" ] || rm -rf "$work"' EXIT
for script in docs/screens/*.txt; do
  work=$(mktemp -d)
  cp "$build/his.dat" "$build/endless.mod" "$work/"
  # A script may come with a table of its own: one game a line.
  table="${script%.txt}.table"
  [ -f "$table" ] && python3 scripts/lib/screen_table.py "$table" "$work/his.dat"
  (cd "$work" && "$build/blockwell-script" "$OLDPWD/$script" >/dev/null)
  for png in "$work"/*.png; do
    convert "$png" -filter point -resize 300% -filter Triangle -resize '960x720!' \
      -define png:exclude-chunk=date,time "$out/$(basename "$png")"
    echo "${out#"$PWD/"}/$(basename "$png")"
  done
  rm -rf "$work"
  work=""
done
