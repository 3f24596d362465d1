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
  sleep 1.5
  xdotool key --window "$WINDOW" space   # ends the title after its first sweep
  sleep 2.5
  xdotool key --window "$WINDOW" Return  # START
  sleep 4                                # the game screen's opening
  # The 2 key drops (as on the keypad): the well fills up in the middle.
  # Those after the loss are digits, which the name entry ignores, where an
  # arrow would not be (its scan code is a letter).
  for _ in $(seq 20); do
    xdotool key --window "$WINDOW" 2
    sleep 0.3
  done
  sleep 6  # the top-out fill and the curtain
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
