#!/bin/bash
# The player's settings around replays, with a display there and standard
# error a file (as from a script started on a desktop). --verify and --watch
# read blockwell.ini but never show a box for a line they cannot take (one
# line on stderr, then the verdicts, the exit code the verdicts'), and leave
# no file behind: no settings file made where there is none, no state
# beside it. The game's own run shows its box for that line, and a signal
# while the box is up closes it and takes the way out (exit code 1).
#
# Usage: bash replay_settings_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
source "$(dirname "$0")/../lib/xserver.sh"
x_require
command -v xwininfo >/dev/null || x_missing "xwininfo is not installed (apt-get install x11-utils)"
GAME="$BUILD_DIR/blockwell"
FIXTURES="$SOURCE_DIR/tests/fixtures/replays"
BOX_TITLE="blockwell: settings"

# SDL's box sets no class hint, which xdotool's search trips over: the tree
# of the server's windows names it.
box_up() { xwininfo -root -tree 2>/dev/null | grep -qF "\"$BOX_TITLE\""; }

# Waits up to TENTHS tenths of a second for the started program (GAME_PID)
# to end, failing when it does not and, with "box", when a settings box
# shows meanwhile; its exit code in CODE ("" when it had to be ended).
CODE=""
wait_for_the_end() {
  local label=$1 tenths=$2 watch=${3:-}
  CODE=""
  for _ in $(seq "$tenths"); do
    if [ "$watch" = box ] && box_up; then
      fail "$label: a settings box showed"
      break
    fi
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$GAME_PID" 2>/dev/null; then
    fail "$label: still running after $((tenths / 10)) s"
    kill -KILL "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
  else
    wait "$GAME_PID"
    CODE=$?
  fi
  GAME_PID=""
}

x_start
mkdir -p "$WORK/run"
cp "$FIXTURES/drops.bwreplay" "$WORK/run/"
printf 'not a replay\n' >"$WORK/run/junk.bwreplay"
cp "$BUILD_DIR/his.dat" "$BUILD_DIR/endless.mod" "$WORK/run/"
SETTINGS_LINE="picture = sharp"
SAID="blockwell: %s:2: picture takes smooth or pixels, not 'sharp'; picture keeps its default"

# The settings where the player keeps them ("usual": XDG_CONFIG_HOME), in a
# file named by --settings ("named"), or nowhere at all ("none").
#   label           settings  replays, a comma between            exit
VERIFY_CASES="
verified         usual     drops.bwreplay                      0
unreadable       usual     drops.bwreplay,junk.bwreplay        65
missing          named     drops.bwreplay,gone.bwreplay        66
no-settings      none      drops.bwreplay                      0
"
while read -r label settings replays want; do
  [ -n "$label" ] || continue
  rm -rf "$XDG_CONFIG_HOME" "$WORK/run/named.ini"
  args=()
  case $settings in
    usual)
      mkdir -p "$XDG_CONFIG_HOME/blockwell"
      ini="$XDG_CONFIG_HOME/blockwell/blockwell.ini"
      ;;
    named)
      ini="$WORK/run/named.ini"
      args=(--settings "$ini")
      ;;
    none) ini="" ;;
  esac
  [ -n "$ini" ] && printf '# mine\n%s\n' "$SETTINGS_LINE" >"$ini"
  IFS=, read -r -a files <<<"$replays"
  (cd "$WORK/run" && exec "${EMULATOR[@]}" "$GAME" "${args[@]}" --verify "${files[@]}" </dev/null \
    >"$WORK/verify.out" 2>"$WORK/verify.err") &
  GAME_PID=$!
  wait_for_the_end "$label" $((200 * EMULATOR_PATIENCE)) box
  [ "$CODE" = "$want" ] || fail "$label: exit code ${CODE:-none}, not $want"
  (cd "$WORK/run" && "${EMULATOR[@]}" "$BUILD_DIR/blockwell-script" --verify "${files[@]}" >"$WORK/want.out" 2>/dev/null)
  cmp -s "$WORK/verify.out" "$WORK/want.out" ||
    fail "$label: the verdicts are not the headless runner's: $(cat "$WORK/verify.out")"
  grep -q ': verified$' "$WORK/verify.out" || fail "$label: no verdict for drops.bwreplay"
  if [ -n "$ini" ]; then
    # shellcheck disable=SC2059
    grep -qxF "$(printf "$SAID" "$ini")" "$WORK/verify.err" || fail "$label: the line is not named: $(cat "$WORK/verify.err")"
    [ "$(grep -c . "$WORK/verify.err")" = 1 ] || fail "$label: more than the line on stderr: $(cat "$WORK/verify.err")"
    [ "$(cat "$ini")" = "$(printf '# mine\n%s' "$SETTINGS_LINE")" ] || fail "$label: the settings file was written"
    [ -e "${ini%.ini}.state" ] && fail "$label: a state file was made"
  else
    [ -s "$WORK/verify.err" ] && fail "$label: stderr: $(cat "$WORK/verify.err")"
  fi
  [ "$settings" = usual ] || [ ! -e "$XDG_CONFIG_HOME" ] || fail "$label: made $(find "$XDG_CONFIG_HOME")"
done <<<"$VERIFY_CASES"

# --watch: the window opens with no box before it; Esc leaves; nothing is
# made or written.
rm -rf "$XDG_CONFIG_HOME"
printf '# mine\n%s\n' "$SETTINGS_LINE" >"$WORK/run/named.ini"
(cd "$WORK/run" && SDL_AUDIODRIVER=dummy exec "${EMULATOR[@]}" "$GAME" --settings named.ini --watch drops.bwreplay \
  </dev/null >"$WORK/watch.out" 2>"$WORK/watch.err") &
GAME_PID=$!
WINDOW=""
for _ in $(seq $((200 * EMULATOR_PATIENCE))); do
  box_up && { fail "watch: a settings box showed"; break; }
  WINDOW=$(xdotool search --onlyvisible --name '^blockwell$' 2>/dev/null | head -1) && [ -n "$WINDOW" ] && break
  kill -0 "$GAME_PID" 2>/dev/null || break
  sleep 0.1
done
if [ -n "$WINDOW" ]; then
  xdotool key --window "$WINDOW" Escape
  xdotool keyup Escape
  wait_for_the_end watch $((200 * EMULATOR_PATIENCE)) box
  [ "$CODE" = 0 ] || fail "watch: Esc left with exit code ${CODE:-none}, not 0"
else
  fail "watch: no window"
fi
[ -e "$XDG_CONFIG_HOME" ] && fail "watch: made $(find "$XDG_CONFIG_HOME")"
[ -e "$WORK/run/named.state" ] && fail "watch: a state file was made"
ls "$WORK/run/replays" >/dev/null 2>&1 && fail "watch: a replay was kept"

# The game's own run: the box shows and waits; each signal while it is up
# closes it and ends the game by the way out, with no box left behind.
mkdir -p "$XDG_CONFIG_HOME/blockwell"
printf '# mine\n%s\n' "$SETTINGS_LINE" >"$XDG_CONFIG_HOME/blockwell/blockwell.ini"
for signal in TERM INT HUP QUIT; do
  (cd "$WORK/run" && SDL_AUDIODRIVER=dummy exec "${EMULATOR[@]}" "$GAME" --sound-device 1 </dev/null \
    >"$WORK/game.out" 2>"$WORK/game.err") &
  GAME_PID=$!
  up=""
  for _ in $(seq $((100 * EMULATOR_PATIENCE))); do
    box_up && { up=1; break; }
    sleep 0.1
  done
  if [ -z "$up" ]; then
    fail "SIG$signal: no settings box for the game's run"
    kill -KILL "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
    continue
  fi
  sleep 0.3
  kill "-$signal" "$GAME_PID"
  # Soon: a box that held the signal off would wait for ever.
  wait_for_the_end "SIG$signal, the box up" $((50 * EMULATOR_PATIENCE))
  [ -z "$CODE" ] || [ "$CODE" = 1 ] || fail "SIG$signal: exit code $CODE, not 1 (the way out)"
  sleep 0.2
  box_up && fail "SIG$signal: the box stayed up after the game ended"
done
finish
