# Sourced by tests/windows/run.sh: the game's run-time errors at start-up,
# the record files' cases, saves killed from inside and outside wine, a
# full disk, and a folder that takes no new file.

# The game's own report of a table it cannot use: its number as exit code.
for case in "2 none" "5 read-only" "5 folder" "100 short"; do
  code=${case% *} kind=${case#* }
  dir=$WORK/start-$kind
  mkdir -p "$dir"
  cp "$NATIVE/endless.mod" "$dir/"
  case $kind in
    read-only) cp "$NATIVE/his.dat" "$dir/" && chmod 444 "$dir/his.dat" ;;
    folder) mkdir "$dir/his.dat" ;;
    short) head -c 100 "$NATIVE/his.dat" >"$dir/his.dat" ;;
  esac
  printf 'wait 1000\n' >"$dir/start.script"
  (cd "$dir" && wine "$WIN/blockwell-script.exe" start.script </dev/null >out.log 2>err.log)
  got=$?
  if [ "$got" = "$code" ] && grep -q "^Runtime error $code " "$dir/err.log"; then
    pass "start-up with his.dat $kind: run-time error $code"
  else
    fail "start-up with his.dat $kind: exit $got, not $code ($(head -1 "$dir/err.log"))"
  fi
done

mkdir -p "$WORK/cases/elsewhere"
# A table behind a link (wine makes none itself): 170 bytes of 0x61.
printf 'a%.0s' $(seq 170) >"$WORK/cases/elsewhere/target.dat"
ln -s elsewhere/target.dat "$WORK/cases/link.dat"
if (cd "$WORK/cases" && wine "$WIN/record-file-cases.exe" >out.log 2>&1); then
  pass "record files: $(grep -c '^ok' "$WORK/cases/out.log") checks"
else
  fail "record files:"
  grep -v '^ok' "$WORK/cases/out.log"
fi

# The whole files: names never taken twice, only plain files replaced, the
# leftovers of killed writes removed by pattern and age.
mkdir -p "$WORK/whole"
if (cd "$WORK/whole" && wine "$WIN/whole-file-cases.exe" >out.log 2>&1); then
  pass "whole files: $(grep -c '^ok' "$WORK/whole/out.log") checks"
else
  fail "whole files:"
  grep -v '^ok' "$WORK/whole/out.log"
fi

mkdir -p "$WORK/kills"
if (cd "$WORK/kills" && wine "$WIN/record-file-kills.exe" his.dat 200 >out.log 2>&1); then
  pass "killed saves: $(tail -2 "$WORK/kills/out.log" | head -1)"
else
  fail "killed saves:"
  tail -5 "$WORK/kills/out.log"
fi

# The same, the Windows process killed from outside wine (SIGKILL), as the
# system ends a program at once.
mkdir -p "$WORK/sigkill"
printf '\021%.0s' $(seq 170) >"$WORK/sigkill/his.dat"
torn=0
midway=0
for round in $(seq 10); do
  (cd "$WORK/sigkill" && exec wine "$WIN/record-file-kills.exe" save-for-ever his.dat >saves.log 2>&1) &
  saver=$!
  for _ in $(seq 1000); do [ -s "$WORK/sigkill/saves.log" ] && break; sleep 0.02; done
  sleep "0.0$((RANDOM % 10))"
  kill -KILL "$saver"
  wait "$saver" 2>/dev/null
  [ -s "$WORK/sigkill/saves.log" ] && midway=$((midway + 1))
  table=$(od -An -v -tx1 "$WORK/sigkill/his.dat" | tr -d ' \n')
  if [ "$table" != "$(printf '11%.0s' $(seq 170))" ] && [ "$table" != "$(printf '22%.0s' $(seq 170))" ]; then
    torn=$((torn + 1))
    echo "$NAME: torn after SIGKILL $round: $(stat -c %s "$WORK/sigkill/his.dat") bytes"
  fi
done
[ "$torn" = 0 ] && [ "$midway" = 10 ] && pass "killed saves: 10 of 10 ended by SIGKILL mid-way, no torn table" ||
  fail "SIGKILL: $torn torn tables, $midway of 10 killed while saving"

# A full disk: a tmpfs of a few pages, filled up behind the table.
if [ "$(id -u)" -ne 0 ]; then
  echo "$NAME: full disk: skipped (mounting a small file system needs root)"
else
  FULL_MOUNT=$WORK/full
  mkdir -p "$FULL_MOUNT"
  if ! mount -t tmpfs -o size=64k,mode=0777 tmpfs "$FULL_MOUNT"; then
    FULL_MOUNT=""
    fail "full disk: cannot mount a small tmpfs"
  else
    mkdir -p "$FULL_MOUNT/game" "$FULL_MOUNT/cases"
    table_with_a_free_place "$FULL_MOUNT/game/his.dat"
    # No snaps: the disk has no room for them either.
    grep -v "^snap" "$HERE/whole_cycle.script" >"$FULL_MOUNT/game/whole_cycle.script"
    cp "$NATIVE/endless.mod" "$FULL_MOUNT/game/"
    cp "$NATIVE/his.dat" "$FULL_MOUNT/cases/his.dat"
    cp "$FULL_MOUNT/game/his.dat" "$WORK/full-before.dat"
    dd if=/dev/zero of="$FULL_MOUNT/filler" bs=4k status=none 2>/dev/null
    if (cd "$FULL_MOUNT/cases" && wine "$WIN/record-file-cases.exe" full his.dat >"$WORK/full-cases.log" 2>&1); then
      pass "full disk: the save ends with 101, the old table whole"
    else
      fail "full disk:"
      grep -v '^ok' "$WORK/full-cases.log"
    fi
    (cd "$FULL_MOUNT/game" && wine "$WIN/blockwell-script.exe" whole_cycle.script </dev/null >"$WORK/full-game.out" 2>"$WORK/full-game.err")
    code=$?
    if [ "$code" = 101 ] && cmp -s "$FULL_MOUNT/game/his.dat" "$WORK/full-before.dat" &&
      grep -q "Runtime error 101" "$WORK/full-game.err" && ! ls "$FULL_MOUNT/game" | grep -q '\.new-'; then
      pass "full disk: the game ends with 101 after the name entry, his.dat as it was"
    else
      fail "full disk: the game ended with $code ($(head -1 "$WORK/full-game.err")), his.dat $(cmp -s "$FULL_MOUNT/game/his.dat" "$WORK/full-before.dat" && echo kept || echo changed)"
    fi
  fi
fi

# A folder that takes no new file (immutable, which binds root too) with a
# table that may be written: the game saves in place.
if [ "$(id -u)" -ne 0 ]; then
  echo "$NAME: a folder that takes no new file: skipped (chattr +i needs root)"
else
  FIXED=$WORK/fixed
  mkdir -p "$FIXED"
  table_with_a_free_place "$FIXED/his.dat"
  cp "$NATIVE/endless.mod" "$FIXED/"
  grep -v "^snap" "$HERE/whole_cycle.script" >"$FIXED/whole_cycle.script"
  if ! chattr +i "$FIXED" 2>/dev/null; then
    FIXED=""
    echo "$NAME: a folder that takes no new file: skipped (this file system has no immutable folders)"
  else
    (cd "$FIXED" && wine "$WIN/blockwell-script.exe" whole_cycle.script </dev/null >"$WORK/fixed.out" 2>"$WORK/fixed.err")
    code=$?
    if [ "$code" = 1 ] && grep -q "TYPED]]" "$FIXED/his.dat" && [ "$(stat -c %s "$FIXED/his.dat")" = 170 ]; then
      pass "a folder that takes no new file: the table saved in place"
    else
      fail "a folder that takes no new file: exit $code ($(head -1 "$WORK/fixed.err")), his.dat $(stat -c %s "$FIXED/his.dat") bytes"
    fi
  fi
fi
