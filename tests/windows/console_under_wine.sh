# Sourced by tests/windows/run.sh: the console twins (a pipe is no console,
# a console started from cmd is, lines read, Ctrl+C noticed while waiting)
# and the game's own sound-device prompt from a console.

probe=$(printf 'one\r\ntwo' | wine "$WIN/console-probe.exe" 2>&1 | tr -d '\r')
[ "$probe" = "$(printf 'not interactive\nline: one\nline: two\nend')" ] && pass "console: a pipe is no console, its lines read" ||
  fail "console: from a pipe: $probe"
if command -v script >/dev/null; then
  # Started from a console (cmd in a terminal): asked, and a typed line read.
  out=$( (sleep 3 && printf 'typed\r' && sleep 2) | timeout 30 script -qec "cd '$WIN' && wine cmd /c console-probe.exe" /dev/null 2>/dev/null |
    sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | tr -d '\r ')
  if echo "$out" | grep -qx interactive && echo "$out" | grep -qx 'line:typed'; then
    pass "console: from a console, interactive, a typed line read"
  else
    fail "console: from a console: $(echo "$out" | tr '\n' '|')"
  fi
  # Ctrl+C (SIGINT, as wine hands it on) while the prompt waits.
  (sleep 8) | timeout 30 script -qec "cd '$WIN' && wine cmd /c console-probe.exe" /dev/null >"$WORK/interrupt.out" 2>/dev/null &
  console_pid=$!
  probe_pid=""
  for _ in $(seq 100); do
    probe_pid=$(pgrep -x console-probe.e | head -1)
    [ -n "$probe_pid" ] && break
    sleep 0.1
  done
  sleep 1
  [ -n "$probe_pid" ] && kill -INT "$probe_pid"
  sleep 2
  if sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$WORK/interrupt.out" | tr -d '\r' | grep -qx interrupted; then
    pass "console: Ctrl+C noticed while waiting for a line"
  else
    fail "console: Ctrl+C not noticed: $(tr -d '\r' <"$WORK/interrupt.out" | tr '\n' '|')"
  fi
  kill "$console_pid" 2>/dev/null
  wait "$console_pid" 2>/dev/null
  # The game itself, started from a console: it asks for the sound device,
  # and 255 ends it with 1 before any window opens.
  if [ -f "$WIN/blockwell.exe" ]; then
    mkdir -p "$WORK/prompt"
    cp "$NATIVE/his.dat" "$NATIVE/endless.mod" "$WIN/blockwell.exe" "$WORK/prompt/"
    out=$( (sleep 4 && printf '255\r' && sleep 3) |
      timeout 30 script -qec "cd '$WORK/prompt' && wine cmd /c blockwell.exe; echo exit code \$?" /dev/null 2>/dev/null |
      sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | tr -d '\r')
    # (The console's cursor moves stand for some spaces: they are left out.)
    if echo "$out" | tr -d ' ' | grep -q "Devicenumber" && echo "$out" | tr -d ' ' | grep -q "exitcode1"; then
      pass "console: the game asks for the sound device; 255 ends it with 1"
    else
      fail "console: the game's prompt: $(echo "$out" | tr '\n' '|')"
    fi
  fi
else
  echo "$NAME: console from a terminal: skipped (no script(1))"
fi
