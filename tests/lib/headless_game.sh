# Sourced by the headless shell tests that play a whole game through
# blockwell-script: its script and a table any game enters.

# The script's lines for one game: title, menu, START; drops until the well
# is full; the name typed (default "ab"); the table.
drop_game_lines() { # [NAME]
  echo "wait 1000"
  echo "key Enter"
  echo "wait 600"
  echo "key Enter"
  echo "wait 3400"
  for _ in $(seq 40); do
    echo "key 2"
    echo "wait 150"
  done
  echo "wait 9000"
  echo "type ${1:-ab}"
  echo "key Enter"
  echo "wait 2000"
}

# A copy of the build's blank table whose ten entries score -1, which any
# game beats, so the name is asked for.
beatable_table() { # FILE
  cp "$BUILD_DIR/his.dat" "$1"
  for i in $(seq 0 9); do
    printf '\377\377\377\377' | dd of="$1" bs=1 seek=$((17 * i + 8)) conv=notrunc status=none
  done
}
