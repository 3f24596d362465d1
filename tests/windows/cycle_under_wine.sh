# Sourced by tests/windows/run.sh: blockwell-script.exe runs a whole cycle
# (title, menu, a game lost, a name typed, the table saved, EXIT) and writes
# his.dat and snaps byte-identical to the native blockwell-script's.

for side in native windows; do
  mkdir -p "$WORK/cycle-$side"
  table_with_a_free_place "$WORK/cycle-$side/his.dat"
  cp "$NATIVE/endless.mod" "$HERE/whole_cycle.script" "$WORK/cycle-$side/"
done
(cd "$WORK/cycle-native" && "$NATIVE/blockwell-script" whole_cycle.script </dev/null >out.log 2>err.log)
native_code=$?
(cd "$WORK/cycle-windows" && wine "$WIN/blockwell-script.exe" whole_cycle.script </dev/null >out.log 2>err.log)
windows_code=$?
[ "$native_code" = 1 ] || fail "native whole cycle: exit code $native_code, not 1 (EXIT)"
[ "$windows_code" = 1 ] || fail "Windows whole cycle: exit code $windows_code, not 1 (EXIT)"
grep -q "TYPED]]" "$WORK/cycle-windows/his.dat" || fail "Windows whole cycle: the typed name is not in his.dat"
same=0
for f in his.dat title.png menu.png game.png name.png scores.png exit.png; do
  if [ ! -f "$WORK/cycle-windows/$f" ]; then
    fail "Windows whole cycle: no $f"
  elif ! cmp -s "$WORK/cycle-native/$f" "$WORK/cycle-windows/$f"; then
    fail "Windows whole cycle: $f differs from the native one"
  else
    same=$((same + 1))
  fi
done
[ "$same" = 7 ] && pass "whole cycle: his.dat and 6 snaps byte-identical to the native run"
ls "$WORK/cycle-windows" | grep -q '\.new-' && fail "Windows whole cycle: a new file left beside his.dat"
