#!/bin/bash
# scripts/make-pictures.sh from this build gives the README's pictures as
# they are committed, byte for byte: the pictures are the game's as it is,
# and running the script leaves the tree as it was (no time or date in the
# files).
#
# Usage: bash pictures_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
command -v convert >/dev/null || { echo "$NAME: FAIL: ImageMagick is not installed (apt-get install imagemagick)"; exit 1; }
# The script runs the build's own blockwell-script; another machine's build
# makes its pictures in tests/arm64/snaps_test.sh.
if [ ${#EMULATOR[@]} -gt 0 ]; then
  echo "$NAME: skipped under an emulator"
  exit 0
fi
"$SOURCE_DIR/scripts/make-pictures.sh" "$BUILD_DIR" "$WORK/pictures" >"$WORK/made.log" 2>&1 ||
  { fail "make-pictures.sh failed: $(tail -3 "$WORK/made.log")"; finish; }
for committed in "$SOURCE_DIR"/docs/pictures/*.png; do
  made="$WORK/pictures/$(basename "$committed")"
  [ -s "$made" ] || { fail "$(basename "$committed") was not made"; continue; }
  cmp -s "$made" "$committed" || fail "$(basename "$committed") is not the committed bytes"
done
[ "$(ls "$WORK/pictures" | wc -l)" = "$(ls "$SOURCE_DIR"/docs/pictures/*.png | wc -l)" ] ||
  fail "make-pictures.sh made other pictures than those committed: $(ls "$WORK/pictures")"
finish
