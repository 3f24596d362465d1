#!/bin/bash
# A machine without sound, and a player who wants none.
#
# With no sound output to be had (an audio driver that does not exist, or
# ALSA with no device at all), the game says so in one line and runs
# silently: its window opens, and it leaves with exit code 1 as usual.
# ALSA's own lines never reach the player. Started as from a desktop
# (standard error no terminal) the line is also shown in a box, once: the
# next start remembers it was seen and shows none, until a start whose
# sound output opens forgets it.
#
# sound = off in the settings, or --no-sound, asks nothing and opens no
# sound output (SDL's disk driver writes no file); --sound-device on the
# command line wins over the file's sound = off. At a terminal no question
# is asked either, where without them it is.
#
# Usage: bash sdl_no_sound_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
source "$(dirname "$0")/../lib/xserver.sh"
x_require
command -v setsid >/dev/null || x_missing "setsid is not installed (apt-get install util-linux)"
command -v script >/dev/null || x_missing "script is not installed (apt-get install bsdutils)"
GAME="$BUILD_DIR/blockwell"
cp "$BUILD_DIR/his.dat" "$BUILD_DIR/endless.mod" "$WORK/"
# ALSA with nothing configured: no device at all, whatever this machine has.
: >"$WORK/no-devices.conf"
STATE="$XDG_CONFIG_HOME/blockwell/blockwell.state"

x_start

# The box has no window class (xdotool finds no name on it); the game's
# window has one.
box_window() { xwininfo -root -children 2>/dev/null | awk '/"blockwell": \(\)/ {print $1; exit}'; }
game_window() { xdotool search --onlyvisible --name '^blockwell$' 2>/dev/null | head -1; }

# Starts the game in WORK with the environment given (NAME=VALUE...) and
# the options after "--"; its output in $WORK/out.log and err.log.
start_game() {
  local env=()
  while [ "$1" != "--" ]; do env+=("$1"); shift; done
  shift
  (cd "$WORK" && exec env "${env[@]}" "${EMULATOR[@]}" "$GAME" "$@" </dev/null >out.log 2>err.log) &
  GAME_PID=$!
}

# Waits for the game's window; BOX is set to a box that came first, which
# Enter closes. LABEL names the case.
wait_for_window() { # LABEL
  BOX=""
  for _ in $(seq $((200 * EMULATOR_PATIENCE))); do
    [ -n "$(game_window)" ] && return 0
    local box
    box=$(box_window)
    if [ -n "$box" ]; then
      BOX=$box
      # Enter until the box is gone: a box still drawing itself may miss a key.
      for _ in $(seq 40); do
        xwininfo -root -children 2>/dev/null | grep -q "^ *$box \"blockwell\": ()" || break
        xdotool key --window "$box" Return 2>/dev/null
        sleep 0.5
      done
    fi
    sleep 0.1
  done
  fail "$1: no game window"
  return 1
}

stop_game() { # LABEL
  kill -INT "$GAME_PID"
  wait "$GAME_PID"
  local code=$?
  GAME_PID=""
  [ "$code" = 1 ] || fail "$1: exit code $code, not 1"
}

# ---- From a desktop: the box once, until the sound works again ----
#   case             driver           box   no_sound_warned after
BOX_CASES="
first-start      no-such-driver   yes   yes
second-start     no-such-driver   no    yes
sound-works      dummy            no    no
no-sound-again   no-such-driver   yes   yes
"
while read -r label driver want_box want_warned; do
  [ -n "$label" ] || continue
  start_game SDL_AUDIODRIVER="$driver" --
  wait_for_window "$label"
  stop_game "$label"
  if [ "$want_box" = yes ]; then
    [ -n "$BOX" ] || fail "$label: no message box before the window"
  else
    [ -z "$BOX" ] || fail "$label: a message box, where none was wanted"
  fi
  warned=no
  grep -qx 'no_sound_warned = yes' "$STATE" 2>/dev/null && warned=yes
  [ "$warned" = "$want_warned" ] || fail "$label: the state file remembers the warning: $warned, not $want_warned"
  if [ "$driver" = dummy ]; then
    grep -q 'No sound output' "$WORK/out.log" && fail "$label: a line about no sound output: $(cat "$WORK/out.log")"
  else
    [ "$(grep -c 'No sound output could be opened' "$WORK/out.log")" = 1 ] ||
      fail "$label: not one line about the sound output: $(cat "$WORK/out.log")"
    grep -q 'runs silently' "$WORK/out.log" || fail "$label: no word that the game runs silently"
  fi
  [ -s "$WORK/err.log" ] && fail "$label: stderr: $(head -3 "$WORK/err.log")"
done <<<"$BOX_CASES"

# ---- sound = off, --no-sound, and which wins ----
# Each case its own settings file (and so its own state file, the box
# already seen there, so that none waits). sound: the disk driver's file
# written or not; lines: what the game prints on its standard output.
#   case                       settings    driver   options              sound  lines
SOUND_CASES="
no-device                  -           none     --sound-device=1     yes    one
no-sound-no-device         -           none     --no-sound           no     none
no-sound-option            -           disk     --no-sound           no     none
sound-off-in-the-file      off         disk     -                    no     none
the-option-over-the-file   off         disk     --sound-device=1     yes    none
the-later-option-wins      -           disk     --sound-device=1,--no-sound  no  none
sound-on-in-the-file       on          disk     --sound-device=1     yes    none
"
while read -r label sound driver options want_sound want_lines; do
  [ -n "$label" ] || continue
  dir="$WORK/$label"
  mkdir -p "$dir"
  : >"$dir/blockwell.ini"
  [ "$sound" = - ] || printf 'sound = %s\n' "$sound" >"$dir/blockwell.ini"
  printf 'no_sound_warned = yes\n' >"$dir/blockwell.state"
  args=(--settings "$dir/blockwell.ini")
  if [ "$options" != - ]; then
    IFS=, read -r -a more <<<"$options"
    args+=("${more[@]}")
  fi
  case $driver in
    none) env=(SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$WORK/no-devices.conf") ;;
    disk) env=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/sound.raw") ;;
  esac
  start_game "${env[@]}" -- "${args[@]}"
  wait_for_window "$label"
  [ -z "$BOX" ] || fail "$label: a message box"
  if [ "$want_sound" = yes ] && [ "$driver" = disk ]; then
    # The music plays: the disk driver's file grows.
    for _ in $(seq $((100 * EMULATOR_PATIENCE))); do [ -s "$dir/sound.raw" ] && break; sleep 0.1; done
    [ -s "$dir/sound.raw" ] || fail "$label: no sound reached the sound output"
  fi
  stop_game "$label"
  if [ "$want_sound" = no ]; then
    [ -e "$dir/sound.raw" ] && fail "$label: a sound output was opened"
  fi
  case $want_lines in
    none) [ -s "$WORK/out.log" ] && fail "$label: the game said: $(head -3 "$WORK/out.log")" ;;
    one)
      [ "$(wc -l <"$WORK/out.log")" = 1 ] && grep -q '^No sound output could be opened (.*); the game runs silently\.$' \
        "$WORK/out.log" || fail "$label: not the one line about the sound output: $(head -5 "$WORK/out.log")"
      ;;
  esac
  grep -v -e 'SDL disk i/o audio driver' -e 'Writing to file' "$WORK/err.log" >"$WORK/err.rest"
  [ -s "$WORK/err.rest" ] && fail "$label: stderr: $(head -3 "$WORK/err.rest")"
done <<<"$SOUND_CASES"

# ---- At a terminal ----
# script(1) gives the game a terminal, in a session of its own with nothing
# to type (the question then takes 1); no display driver, so the game ends
# where its window would open, after the sound. The terminal shows what a
# player's would.
#   case              options              question  sound lines
TTY_CASES="
asked             -                    yes       1
no-sound          --no-sound           no        0
sound-off-file    --settings=off.ini   no        0
no-device         --sound-device=1     no        1
"
printf 'sound = off\n' >"$WORK/off.ini"
while read -r label options want_question want_lines; do
  [ -n "$label" ] || continue
  words=""
  [ "$options" = - ] || words=$(printf '%q ' "$options")
  (cd "$WORK" && SDL_VIDEODRIVER=offscreen-none SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$WORK/no-devices.conf" \
    timeout $((20 * EMULATOR_PATIENCE)) setsid --wait script -qec "$EMULATOR_WORDS$(printf '%q' "$GAME") $words" /dev/null \
    </dev/null >"$WORK/tty.raw" 2>&1)
  code=$?
  tr -d '\r' <"$WORK/tty.raw" >"$WORK/tty.log"
  [ "$code" = 124 ] && fail "$label: at a terminal, no end within the time"
  question=no
  grep -q '^Music devices:' "$WORK/tty.log" && question=yes
  [ "$question" = "$want_question" ] || fail "$label: at a terminal, the question asked: $question, not $want_question"
  grep -q 'ALSA lib' "$WORK/tty.log" && fail "$label: ALSA's own lines on the terminal: $(grep -m2 'ALSA lib' "$WORK/tty.log")"
  lines=$(grep -c 'No sound output' "$WORK/tty.log")
  [ "$lines" = "$want_lines" ] || fail "$label: at a terminal, $lines lines about the sound output, not $want_lines"
done <<<"$TTY_CASES"

finish
