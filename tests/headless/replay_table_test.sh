#!/bin/bash
# The table of replays recorded by real play (tests/fixtures/replays, made
# by tests/replays/record.sh): each verifies with this build's game and its
# headless runner, to the verdict and the figures recorded in verdicts.txt.
#
# Usage: bash replay_table_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
FIXTURES="$SOURCE_DIR/tests/fixtures/replays"
cd "$FIXTURES" || exit 1
files=$(ls *.bwreplay)
[ -n "$files" ] || { echo "$NAME: FAIL: no replays in $FIXTURES"; exit 1; }
for program in blockwell blockwell-script; do
  # shellcheck disable=SC2086
  out=$("${EMULATOR[@]}" "$BUILD_DIR/$program" --verify $files </dev/null 2>&1)
  code=$?
  [ "$code" = 0 ] || fail "$program: exit code $code"
  [ "$out" = "$(cat verdicts.txt)" ] || fail "$program: the verdicts differ from verdicts.txt:
$(diff <(echo "$out") verdicts.txt)"
done
# Files a hostile sender would make: the same verdict on every build, no
# crash, exit 65 (the worst of them, a damaged file).
cd hostile || exit 1
hostile=$(ls *.bwreplay)
for program in blockwell blockwell-script; do
  # shellcheck disable=SC2086
  out=$("${EMULATOR[@]}" "$BUILD_DIR/$program" --verify $hostile </dev/null 2>&1)
  code=$?
  [ "$code" = 65 ] || fail "$program: hostile files: exit code $code"
  [ "$out" = "$(cat verdicts.txt)" ] || fail "$program: the hostile files' verdicts differ from hostile/verdicts.txt:
$(diff <(echo "$out") verdicts.txt)"
done
# Every file the playback fuzzer ever found: judged with a verdict line, no
# crash (an exit code of 128 or more is a signal).
for case in "$SOURCE_DIR"/fuzz/regressions/playback/*; do
  [ "$(basename "$case")" = .keep ] && continue
  out=$("${EMULATOR[@]}" "$BUILD_DIR/blockwell-script" --verify -- "$case" </dev/null 2>&1)
  code=$?
  [ "$code" -lt 128 ] && [ "${out#"$case": }" != "$out" ] ||
    fail "the fuzzer's case $(basename "$case"): exit code $code: $out"
done
[ "$status" = 0 ] && echo "$NAME: $(echo "$files" | wc -w) replays verified, $(echo "$hostile" | wc -w) hostile ones judged"
finish
