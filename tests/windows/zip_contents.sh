# Sourced by tests/windows/run.sh: the zip holds what a player needs, no DLL.

zip=$WIN/blockwell-windows-x86_64.zip
if [ ! -f "$zip" ]; then
  fail "no $zip"
else
  listed=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
  expected="blockwell/ blockwell/README.txt blockwell/blockwell-script.exe blockwell/blockwell.exe blockwell/endless.mod blockwell/his.dat "
  [ "$listed" = "$expected" ] && pass "zip: $listed" || fail "zip holds: $listed"
fi
