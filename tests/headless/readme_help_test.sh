#!/bin/bash
# The README's "blockwell --help" block is what the program prints for
# --help, line for line: a new option shows in both or the test fails.
#
# Usage: bash readme_help_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"

"${EMULATOR[@]}" "$BUILD_DIR/blockwell" --help >"$WORK/help.txt" 2>"$WORK/help.err"
code=$?
[ "$code" = 0 ] || fail "--help ended with $code: $(head -3 "$WORK/help.err")"
# The block: the indented lines after "    $ blockwell --help", up to the
# first line that is not indented (a blank line inside it is kept).
awk '
  /^    \$ blockwell --help$/ { inside = 1; next }
  inside && /^    / { for (; blank > 0; blank--) print ""; print substr($0, 5); next }
  inside && /^$/ { blank++; next }
  inside { exit }
' "$SOURCE_DIR/README.md" >"$WORK/readme.txt"
[ -s "$WORK/readme.txt" ] || fail "no \"\$ blockwell --help\" block in README.md"
if ! diff "$WORK/help.txt" "$WORK/readme.txt" >"$WORK/diff.txt"; then
  fail "README.md's --help block is not the program's --help (< the program, > README):"
  cat "$WORK/diff.txt"
fi
finish
