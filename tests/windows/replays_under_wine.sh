# Sourced by tests/windows/run.sh: the table of replays recorded by real play
# (tests/fixtures/replays) verifies with blockwell.exe and blockwell-script.exe
# to the verdicts the native build gives (verdicts.txt), and a game the
# Windows build keeps as a replay verifies with the native build.

FIXTURES="$HERE/../fixtures/replays"
# Both programs on a folder's replays give the native build's verdicts.
judge_table() {
  local folder=$1 what=$2 want got program
  want=$(cat "$folder/verdicts.txt")
  for program in blockwell.exe blockwell-script.exe; do
    # The console's line ends are CR LF.
    # shellcheck disable=SC2046
    got=$(cd "$folder" && wine "$WIN/$program" --verify $(ls *.bwreplay) </dev/null 2>&1 | tr -d '\r')
    if [ "$got" = "$want" ]; then
      pass "replays: $program judges $what as the native build does"
    else
      fail "replays: $program: $what: $(diff <(echo "$got") <(echo "$want") | head -5)"
    fi
  done
}
judge_table "$FIXTURES" "the table"
# Files a hostile sender would make: no crash, the same verdicts.
judge_table "$FIXTURES/hostile" "the hostile files"

# A game kept on Windows, proved on Linux.
mkdir -p "$WORK/replay-windows"
table_with_a_free_place "$WORK/replay-windows/his.dat"
cp "$NATIVE/endless.mod" "$HERE/whole_cycle.script" "$WORK/replay-windows/"
(cd "$WORK/replay-windows" && { echo "replays on"; cat whole_cycle.script; } >kept.script &&
  wine "$WIN/blockwell-script.exe" kept.script </dev/null >out.log 2>err.log)
kept=$(ls "$WORK"/replay-windows/replays/*.bwreplay 2>/dev/null | head -1)
if [ -z "$kept" ]; then
  fail "replays: the Windows build kept no replay"
elif ! verdict=$("$NATIVE/blockwell-script" --verify "$kept"); then
  fail "replays: the Windows build's replay does not verify on Linux: $verdict"
else
  pass "replays: a game kept on Windows verifies on Linux"
fi

# "--" ends the options: a replay named like one verifies with both. The
# game's --verify with a settings line it cannot take, standard error a
# file: the verdict and the line, no box waited on, no state kept.
mkdir -p "$WORK/dashes"
cp "$FIXTURES/drops.bwreplay" "$WORK/dashes/-x.bwreplay"
printf 'picture = sharp\r\n' >"$WORK/dashes/bad.ini"
want="-x.bwreplay: score 0, lines 0, level 0, time 0:09, name CY: verified"
for program in blockwell.exe blockwell-script.exe; do
  got=$(cd "$WORK/dashes" && timeout 120 wine "$WIN/$program" --verify -- -x.bwreplay </dev/null 2>&1 | tr -d '\r')
  if [ "$got" = "$want" ]; then
    pass "replays: $program --verify -- -x.bwreplay"
  else
    fail "replays: $program --verify -- -x.bwreplay: $got"
  fi
done
(cd "$WORK/dashes" && timeout 120 wine "$WIN/blockwell.exe" --settings bad.ini --verify -- -x.bwreplay </dev/null \
  >out.log 2>err.log)
code=$?
if [ "$code" = 0 ] && [ "$(tr -d '\r' <"$WORK/dashes/out.log")" = "$want" ] &&
  grep -q "bad.ini:1: picture takes smooth or pixels, not 'sharp'" "$WORK/dashes/err.log" && [ ! -e "$WORK/dashes/bad.state" ]; then
  pass "replays: --verify with a settings line it cannot take says it on stderr, verifies, keeps no state"
else
  fail "replays: --verify with a bad settings line: exit code $code, $(cat "$WORK/dashes/out.log" "$WORK/dashes/err.log" | tr -d '\r' | head -3)"
fi
