#!/bin/bash
# The arm64 build's headless game is the native one to the byte: every
# script of docs/screens (the README's pictures) run by both builds'
# blockwell-script, the arm64 one under qemu-user, from the same table and
# music; each snap, the table after and what the runner printed must be the
# same bytes (cmp).
#
# Usage: bash snaps_test.sh NATIVE_BUILD_DIR ARM64_BUILD_DIR SOURCE_DIR
set -u
NATIVE=$(cd "${1:?native build dir}" && pwd)
ARM64=$(cd "${2:?arm64 build dir}" && pwd)
SOURCE_DIR=$(cd "${3:?source dir}" && pwd)
NAME=arm64_snaps_test
WORK=$(mktemp -d "${TMPDIR:-/tmp}/blockwell-$NAME-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
EMULATOR=$(sed -n 's/^BLOCKWELL_AARCH64_EMULATOR:[A-Z]*=//p' "$ARM64/CMakeCache.txt")
[ -x "$EMULATOR" ] || { echo "$NAME: FAIL: $ARM64 names no emulator (qemu-user-static)"; exit 1; }
status=0
fail() {
  echo "$NAME: FAIL: $1"
  status=1
}

# Runs SCRIPT in folder DIR with the runner (and the words before it).
run_script() {
  local script=$1 dir=$2
  shift 2
  mkdir -p "$dir"
  cp "$NATIVE/his.dat" "$NATIVE/endless.mod" "$dir/"
  local table="${script%.txt}.table"
  [ -f "$table" ] && python3 "$SOURCE_DIR/scripts/lib/screen_table.py" "$table" "$dir/his.dat"
  (cd "$dir" && "$@" "$script" >printed.txt 2>&1)
  echo $? >"$dir/code"
}

snaps=0
for script in "$SOURCE_DIR"/docs/screens/*.txt; do
  name=$(basename "$script" .txt)
  run_script "$script" "$WORK/native/$name" "$NATIVE/blockwell-script"
  run_script "$script" "$WORK/arm64/$name" "$EMULATOR" "$ARM64/blockwell-script"
  [ "$(cat "$WORK/native/$name/code")" = 0 ] || fail "$name: the native runner ended with $(cat "$WORK/native/$name/code")"
  # The same files on both sides, each the same bytes.
  (cd "$WORK/native/$name" && ls) >"$WORK/native-$name.list"
  (cd "$WORK/arm64/$name" && ls) >"$WORK/arm64-$name.list"
  cmp -s "$WORK/native-$name.list" "$WORK/arm64-$name.list" ||
    fail "$name: not the same files: $(diff "$WORK/native-$name.list" "$WORK/arm64-$name.list" | tr '\n' ' ')"
  while read -r file; do
    if cmp -s "$WORK/native/$name/$file" "$WORK/arm64/$name/$file"; then
      case $file in *.png) snaps=$((snaps + 1)) ;; esac
    else
      fail "$name: $file differs: $(cmp "$WORK/native/$name/$file" "$WORK/arm64/$name/$file" 2>&1)"
    fi
  done <"$WORK/native-$name.list"
done
[ "$snaps" -gt 0 ] || fail "no snap was made"

[ "$status" = 0 ] && echo "$NAME: passed ($snaps snaps the same bytes)"
exit $status
