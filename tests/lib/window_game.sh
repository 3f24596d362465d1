# What the tests that play the real game in a window share. Source it after
# opening.sh and xserver.sh:
#   table_with_a_free_place FOLDER   the build's table and music into FOLDER,
#                                    the table's last entry at -1 points: a
#                                    game lost at once, of no points, still
#                                    takes a place, so its name is asked for
#   start_window_game PROGRAM ARGS   PROGRAM (a path of the build) started in
#                                    $WORK with ARGS, once its window shows:
#                                    GAME_PID and WINDOW, or a failure
#   lose_a_game                      from the title: START, every piece
#                                    dropped where it comes, the top-out's
#                                    fill and the curtain; the name is next
#   left_by_the_way_out CODE NAME    the game ended with 1 (the orderly way
#                                    out), NAME's letters are in his.dat and
#                                    nothing went to standard error; a
#                                    failure sets status=1
#   window_well PICTURE OUT          the well of a 960 x 720 window's picture,
#                                    cell by cell: a row a line, "#" a block,
#                                    "." black
#   wait_for_screen menu|entry       waits until the window shows the menu
#                                    just opened (its first line, the pointer
#                                    on START) or the name entry (its line
#                                    ENTER YOUR NAME), as the headless
#                                    platform draws them; a failure after a
#                                    minute (longer under an emulator)
#   wait_for_name LETTERS            waits until the name entry shows LETTERS
#                                    typed (as the headless platform shows
#                                    them typed); a failure after a minute
#   wait_for_well TEST               waits until the well, as window_well
#                                    reads it into $WORK/well.txt, passes
#                                    TEST (a command run on the file); a
#                                    failure after a minute

table_with_a_free_place() {
  cp "$BUILD_DIR/his.dat" "$BUILD_DIR/endless.mod" "$1/"
  printf '\377\377\377\377' | dd of="$1/his.dat" bs=1 seek=$((17 * 9 + 8)) conv=notrunc status=none
}

left_by_the_way_out() {
  [ "$1" = 1 ] || { echo "$NAME: FAIL: exit code $1, not 1"; status=1; }
  if ! grep -q "$2" "$WORK/his.dat"; then
    echo "$NAME: FAIL: the letters typed ($2) are not in his.dat"
    od -c "$WORK/his.dat" | head -5
    status=1
  fi
  [ -s "$WORK/err.log" ] && { echo "$NAME: FAIL: stderr: $(head -3 "$WORK/err.log")"; status=1; }
}

start_window_game() {
  local program=$1
  shift
  (cd "$WORK" && SDL_AUDIODRIVER=dummy exec "${EMULATOR[@]}" "$program" "$@" </dev/null >out.log 2>err.log) &
  GAME_PID=$!
  WINDOW=$(timeout 20 xdotool search --sync --name '^blockwell$' 2>/dev/null | head -1)
  [ -n "$WINDOW" ] || { echo "$NAME: FAIL: no window"; cat "$WORK/err.log"; exit 1; }
}

lose_a_game() {
  # The title takes a key once its first sweep has run, however long it
  # waited; the menu forgets keys that came before it showed.
  xdotool key --window "$WINDOW" space
  wait_for_screen menu
  xdotool key --window "$WINDOW" Return  # START
  wait_for_well has_a_block              # the game screen's opening is over
  # The 2 key drops (as on the keypad): the well fills up in the middle,
  # until the top-out's fill and the curtain bring the name entry. Those
  # after the loss are digits, which the name entry ignores, where an arrow
  # would not be (its scan code is a letter).
  for _ in $(seq $((200 * EMULATOR_PATIENCE))); do
    xdotool key --window "$WINDOW" 2
    sleep 0.3
    shows_screen entry && return 0
  done
  fail "no name entry after the game was lost"
}

# The headless snaps the waits compare with, made once: the menu just
# opened (no seed or style changes its first line) and the name entry of a
# game lost at once.
window_snaps() {
  [ -s "$WORK/snaps/entry.ppm" ] && return 0
  x_compare_helper
  mkdir -p "$WORK/snaps"
  table_with_a_free_place "$WORK/snaps"
  printf 'seed 4\nwait 1000\nkey Enter\nwait 600\nsnap menu.png\nlimit 3000\n' >"$WORK/snaps/menu.txt"
  {
    printf 'seed 4\nwait 1000\nkey Enter\nwait 1000\nkey Enter\nwait 4000\n'
    for _ in $(seq 20); do printf 'key 2\nwait 300\n'; done
    printf 'wait 8000\nsnap entry.png\nlimit 60000\n'
  } >"$WORK/snaps/entry.txt"
  local what
  for what in menu entry; do
    (cd "$WORK/snaps" && "${EMULATOR[@]}" "$BUILD_DIR/blockwell-script" "$what.txt" >/dev/null 2>&1)
    [ -s "$WORK/snaps/$what.png" ] || { echo "$NAME: FAIL: no headless snap of the $what"; exit 1; }
    convert "$WORK/snaps/$what.png" -depth 8 "$WORK/snaps/$what.ppm"
  done
}

# Whether the window shows that screen's part now.
shows_screen() { # menu|entry
  local part
  window_snaps
  case $1 in
    menu) part=(20 24 200 50) ;;
    entry) part=(80 50 220 80) ;;
  esac
  import -silent -window "$WINDOW" -depth 8 "$WORK/window.ppm" 2>/dev/null &&
    [ "$("$WORK/compare" "$WORK/window.ppm" "$WORK/snaps/$1.ppm" "${part[@]}")" = 0 ]
}

wait_for_screen() { # menu|entry
  for _ in $(seq $((300 * EMULATOR_PATIENCE))); do
    shows_screen "$1" && return 0
    sleep 0.1
  done
  fail "the window never showed the $1"
  [ -n "${KEEP_WINDOW:-}" ] && cp "$WORK/window.ppm" "$KEEP_WINDOW"
  return 1
}

wait_for_name() { # LETTERS
  local snap="$WORK/snaps/name-$1"
  window_snaps
  if [ ! -s "$snap.ppm" ]; then
    sed "s/^snap entry.png/type $1\nwait 1000\nsnap name-$1.png/" "$WORK/snaps/entry.txt" >"$snap.txt"
    (cd "$WORK/snaps" && "${EMULATOR[@]}" "$BUILD_DIR/blockwell-script" "$snap.txt" >/dev/null 2>&1)
    [ -s "$snap.png" ] || { echo "$NAME: FAIL: no headless snap of the name $1"; exit 1; }
    convert "$snap.png" -depth 8 "$snap.ppm"
  fi
  for _ in $(seq $((300 * EMULATOR_PATIENCE))); do
    import -silent -window "$WINDOW" -depth 8 "$WORK/window.ppm" 2>/dev/null &&
      [ "$("$WORK/compare" "$WORK/window.ppm" "$snap.ppm" 80 50 240 130)" = 0 ] && return 0
    sleep 0.1
  done
  fail "the name entry never showed $1 typed"
  return 1
}

# Tests for wait_for_well, on the well as window_well writes it.
has_a_block() { grep -q '#' "$1"; }

wait_for_well() { # TEST
  for _ in $(seq $((300 * EMULATOR_PATIENCE))); do
    import -silent -window "$WINDOW" "$WORK/well.png" 2>/dev/null && window_well "$WORK/well.png" "$WORK/well.txt" &&
      "$1" "$WORK/well.txt" && return 0
    sleep 0.1
  done
  fail "the well never passed $1:"
  cat "$WORK/well.txt" 2>/dev/null
  return 1
}

window_well() {
  local format="" r c
  # From the middle of each cell: three window pixels a picture pixel
  # across, 3.6 down.
  for r in $(seq 0 18); do
    for c in $(seq 1 10); do
      format+="%[pixel:p{$(((106 + 10 * (c - 1)) * 3)),$(((10 * r + 5) * 36 / 10 + 2))}] "
    done
    format+="\n"
  done
  convert "$1" -format "$format" info: |
    sed -e 's/srgb(0,0,0)/./g' -e 's/black/./g' -e 's/[a-z]*([0-9,.%]*)/#/g' -e 's/[a-z][a-z]*/#/g' -e 's/ //g' >"$2"
}
