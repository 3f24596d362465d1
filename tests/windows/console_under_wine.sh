# Sourced by tests/windows/run.sh: the console twins (a pipe is no console,
# a console started from cmd is, lines read, Ctrl+C noticed while waiting)
# and the game's own sound-device prompt from a console.

probe=$(printf 'one\r\ntwo' | wine "$WIN/console-probe.exe" 2>&1 | tr -d '\r')
[ "$probe" = "$(printf 'not interactive\nline: one\nline: two\nend')" ] && pass "console: a pipe is no console, its lines read" ||
  fail "console: from a pipe: $probe"

# Where standard error is read, no box is needed: a console, and a Unix
# terminal wine hands over (a game started with wine from a shell); a file
# or a pipe is read by nobody at once.
errors_at_a_terminal() { script -qec "wine '$WIN/console-probe.exe' errors" /dev/null; }
errors_into_a_file() { wine "$WIN/console-probe.exe" errors 2>"$WORK/probe.err"; }
errors_into_a_pipe() { wine "$WIN/console-probe.exe" errors 2>&1 | cat; }
# (A terminal's spaces come as cursor moves: both are left out.)
for entry in "errors_at_a_terminal:errorsshown" "errors_into_a_file:errorsnotshown" \
  "errors_into_a_pipe:errorsnotshown"; do
  seen=$(${entry%%:*} </dev/null | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | tr -d '\r ' | grep errors)
  [ "$seen" = "${entry#*:}" ] && pass "console: ${entry%%:*}: $seen" || fail "console: ${entry%%:*}: '$seen', not '${entry#*:}'"
done

# A console is cmd in a terminal that script(1) gives it. Its keyboard is a
# fifo held open for as long as the test needs, and the test types when the
# console shows that the program is waiting: wine starts slowly and unevenly
# on a loaded machine, so a guessed pause is sometimes too short.
console_start() {  # shell command line to run under cmd
  rm -f "$WORK/console.in" "$WORK/console.out"
  mkfifo "$WORK/console.in"
  timeout 90 script -qec "$1" /dev/null <"$WORK/console.in" >"$WORK/console.out" 2>/dev/null &
  console_pid=$!
  exec 7>"$WORK/console.in"
}
# What the console shows, its cursor moves and spaces left out (the console
# draws some spaces as cursor moves).
console_text() { sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$WORK/console.out" | tr -d '\r '; }
console_shows() {  # extended regex, seconds
  local tenths
  for tenths in $(seq $(($2 * 10))); do
    console_text | grep -Eq "$1" && return 0
    sleep 0.1
  done
  return 1
}
# The console's terminal, the one script(1) runs its command on.
console_tty() {
  local script child
  script=$(pgrep -P "$console_pid" | head -n 1)
  [ -n "$script" ] && child=$(pgrep -P "$script" | head -n 1)
  [ -n "${child:-}" ] && readlink "/proc/$child/fd/0"
}
# Typed only once wine's console reads the terminal key by key: typed while
# the terminal is still in its own line mode, Enter would end the
# terminal's line and reach the console as a line feed, which is no Enter
# to it (seen once on a loaded machine: the prompt shown, "255" echoed
# twice, and the program still waiting).
console_type() {
  local tty tenths
  for tenths in $(seq 300); do
    tty=$(console_tty)
    [ -n "$tty" ] && stty -F "$tty" -a 2>/dev/null | grep -qw -- -icanon && break
    sleep 0.1
  done
  printf '%s' "$1" >&7
}
console_end() {
  exec 7>&-
  kill "$console_pid" 2>/dev/null
  wait "$console_pid" 2>/dev/null
}
console_seen() { console_text | tr '\n' '|'; }

if command -v script >/dev/null; then
  # Started from a console: asked, and a typed line read.
  console_start "cd '$WIN' && wine cmd /c console-probe.exe"
  if console_shows '^interactive$' 60; then
    console_type $'typed\r'
    console_shows '^line:typed$' 30
  fi
  if console_text | grep -qx interactive && console_text | grep -qx 'line:typed'; then
    pass "console: from a console, interactive, a typed line read"
  else
    fail "console: from a console: $(console_seen)"
  fi
  console_end

  # Ctrl+C (SIGINT, as wine hands it on) while the prompt waits. The probe
  # catches interrupts before it says "interactive", so once that shows,
  # the interrupt has somewhere to go.
  console_start "cd '$WIN' && wine cmd /c console-probe.exe"
  if console_shows '^interactive$' 60; then
    probe_pid=$(pgrep -nx console-probe.e)
    [ -n "$probe_pid" ] && kill -INT "$probe_pid"
    console_shows '^interrupted$' 30
  fi
  if console_text | grep -qx interrupted; then
    pass "console: Ctrl+C noticed while waiting for a line"
  else
    fail "console: Ctrl+C not noticed: $(console_seen)"
  fi
  console_end

  # The game itself, started from a console: it asks for the sound device,
  # and 255 ends it with 1 before any window opens.
  if [ -f "$WIN/blockwell.exe" ]; then
    mkdir -p "$WORK/prompt"
    cp "$NATIVE/his.dat" "$NATIVE/endless.mod" "$WIN/blockwell.exe" "$WORK/prompt/"
    console_start "cd '$WORK/prompt' && wine cmd /c blockwell.exe; echo exit code \$?"
    if console_shows 'Devicenumber' 60; then
      console_type $'255\r'
      console_shows 'exitcode' 30
    fi
    if console_text | grep -q "Devicenumber" && console_text | grep -q "exitcode1"; then
      pass "console: the game asks for the sound device; 255 ends it with 1"
    else
      fail "console: the game's prompt: $(console_seen)"
    fi
    console_end
  fi
  # What ran in these consoles ran with no X display; wine's desktop
  # process, if one came up, would have none either, and the windowed game
  # after this needs one that has. So no wine is left running.
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
else
  echo "$NAME: console from a terminal: skipped (no script(1))"
fi
