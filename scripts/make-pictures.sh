#!/usr/bin/env bash
# Makes the README's pictures from the scripts in docs/screens/: each is run
# by blockwell-script in a scratch folder, and its snaps are scaled to a 4:3
# picture of 960 x 720 (crisp pixels first, then a smooth final scale, as the
# game's window does) in docs/pictures/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
blockwell_install "${blockwell_packages[@]}" imagemagick
blockwell_build build >/dev/null
out=$(pwd)/docs/pictures
mkdir -p "$out"
for script in docs/screens/*.txt; do
  work=$(mktemp -d)
  cp build/his.dat build/endless.mod "$work/"
  # A script may come with a table of its own: one game a line.
  table="${script%.txt}.table"
  [ -f "$table" ] && python3 scripts/lib/screen_table.py "$table" "$work/his.dat"
  (cd "$work" && "$OLDPWD/build/blockwell-script" "$OLDPWD/$script" >/dev/null)
  for png in "$work"/*.png; do
    convert "$png" -filter point -resize 300% -filter Triangle -resize '960x720!' "$out/$(basename "$png")"
    echo "docs/pictures/$(basename "$png")"
  done
  rm -rf "$work"
done
