#!/bin/bash
# Keys of the player's own, in a real window with real key presses through
# the X server: a settings file binds W, A, D and J to turn, left, right and
# drop and G to Enter. G ends the title; in the menu J moves the pointer
# down, D raises START LEVEL to 2, W moves it back up and G starts; in the
# game A steers three pieces to the left wall and J drops them. The game
# is lost by the game's own key 2 (a digit, which the name entry ignores),
# and the name is typed with the bound letters themselves: while a name is
# typed every key is the letter it prints. What must show: the pieces at
# the wall, and in his.dat the name "DAWG" with level 2.
#
# Usage: bash settings_keys_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
source "$(dirname "$0")/../lib/xserver.sh"
source "$(dirname "$0")/../lib/window_game.sh"
x_require
command -v convert >/dev/null || x_missing "ImageMagick is not installed (apt-get install imagemagick)"
table_with_a_free_place "$WORK"
cat >"$WORK/keys.ini" <<'EOF'
# W A S D would take S, the menu's own key for the background: J drops.
key.turn = W
key.left = A
key.right = D
key.drop = J
key.enter = G
EOF

x_start

start_window_game "$BUILD_DIR/blockwell" --settings keys.ini --sound-device 1
press() { # KEY [TIMES]
  for _ in $(seq "${2:-1}"); do
    xdotool key --window "$WINDOW" "$1"
    sleep 0.15
  done
}
# The blocks of the well's four left columns in rows 8 to 19, where the
# three pieces lie at the wall, and of the other columns in rows 9 to 19.
at_wall() { sed -n '8,19p' "$1" | cut -c1-4 | tr -cd '#' | wc -c; }
elsewhere() { sed -n '9,19p' "$1" | cut -c5-10 | tr -cd '#' | wc -c; }
# The pieces steered so far are down at the wall (BLOCKS of them there),
# and the next one has come at the top. A special item's mark stays on its
# cell when a bomb empties it: one more for each bomb at most.
BLOCKS=0 BOMBS=0
at_wall_as_steered() { local n; n=$(at_wall "$1"); [ "$n" -ge "$BLOCKS" ] && [ "$n" -le $((BLOCKS + BOMBS)) ]; }
landed_and_next_come() { at_wall_as_steered "$1" && sed -n '1,5p' "$1" | grep -q '#'; }
# The game's first piece enters at the top left corner, alone in the well.
first_piece_in() {
  [ "$(sed -n '1,7p' "$1" | cut -c1-4 | tr -cd '#' | wc -c)" -ge 1 ] &&
    [ "$(sed -n '1,7p' "$1" | cut -c5-10 | tr -cd '#' | wc -c)" = 0 ] && [ "$(at_wall "$1")" = 0 ]
}
# What the piece at the top brings to the wall: a piece four blocks, a bomb
# (one cell; the first piece is never one) takes the block it lands on.
brings() { if [ "$(sed -n '1,7p' "$1" | tr -cd '#' | wc -c)" = 1 ]; then echo -1; else echo 4; fi; }

press g                # the title, taken once its first sweep has run
wait_for_screen menu
press j 3              # the pointer down to START LEVEL
press d 2              # level 2
press w 3              # back up to START
press g                # START
wait_for_well first_piece_in  # the game screen's opening is over
for piece in 1 2 3; do
  gain=$(brings "$WORK/well.txt")
  BLOCKS=$((BLOCKS + gain))
  [ "$gain" = 4 ] || BOMBS=$((BOMBS + 1))
  press a 6            # to the left wall
  press w 1            # turned
  press j 1            # dropped
  wait_for_well landed_and_next_come || break
done
if ! at_wall_as_steered "$WORK/well.txt" || [ "$(elsewhere "$WORK/well.txt")" != 0 ]; then
  fail "A and J did not steer the pieces to the wall ($(at_wall "$WORK/well.txt") blocks there," \
    "$(elsewhere "$WORK/well.txt") elsewhere):"
  cat "$WORK/well.txt"
fi
# To a top-out with the game's own drop key, until the name entry shows.
for _ in $(seq $((200 * EMULATOR_PATIENCE))); do
  press 2
  sleep 0.15
  shows_screen entry && break
done
shows_screen entry || fail "no name entry after the top-out"
xdotool type --window "$WINDOW" --delay 120 "dawg"
press Return
# The name is in the table once the game has saved it.
for _ in $(seq $((100 * EMULATOR_PATIENCE))); do
  [ "$(dd if="$WORK/his.dat" bs=1 skip=$((17 * 9 + 1)) count=4 status=none)" = DAWG ] && break
  sleep 0.1
done
kill -INT "$GAME_PID"
wait "$GAME_PID"
code=$?
GAME_PID=""
[ "$code" = 1 ] || fail "exit code $code, not 1"
name=$(dd if="$WORK/his.dat" bs=1 skip=$((17 * 9 + 1)) count=7 status=none)
level=$(od -An -tu1 -j $((17 * 9 + 16)) -N 1 "$WORK/his.dat" | tr -d ' ')
[ "$name" = "DAWG]]]" ] || fail "the name typed with the bound keys is '$name', not DAWG"
[ "$level" = 2 ] || fail "the game was played at level $level, not the 2 set with D in the menu"
[ -s "$WORK/err.log" ] && fail "stderr: $(head -3 "$WORK/err.log")"
finish
