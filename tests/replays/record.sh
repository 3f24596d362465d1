#!/bin/bash
# Records one replay for tests/fixtures/replays/ by real play: the game in
# its real window on a private X server with a window manager (openbox, so
# the window can be put away and back), played by player.py through xdotool.
# The seed is whatever the clock gives. Writes NAME.bwreplay into the
# fixtures and prints its verdict line (for verdicts.txt).
#
# Usage: tests/replays/record.sh BUILD_DIR NAME [player.py options]
set -u
BUILD_DIR=$(cd "${1:?build dir}" && pwd)
NAME=${2:?name}
shift 2
HERE=$(cd "$(dirname "$0")" && pwd)
FIXTURES=$HERE/../fixtures/replays
WORK=$(mktemp -d "${TMPDIR:-/tmp}/blockwell-record-$NAME-XXXXXX")
cleanup() {
  [ -n "${GAME:-}" ] && kill -KILL "$GAME" 2>/dev/null
  [ -n "${WM:-}" ] && kill "$WM" 2>/dev/null
  [ -n "${X:-}" ] && kill "$X" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORK/display" >/dev/null 2>&1 &
X=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n 1 "$WORK/display")"
openbox >/dev/null 2>&1 &
WM=$!
sleep 1
# Any game enters the table, so the name is asked for.
source "$HERE/../lib/window_game.sh"
table_with_a_free_place "$WORK"
(cd "$WORK" && SDL_AUDIODRIVER=dummy exec "$BUILD_DIR/blockwell" --sound-device 1 </dev/null >game.log 2>&1) &
GAME=$!
WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^blockwell$' | head -1)
[ -n "$WINDOW" ] || { echo "record: no window"; exit 1; }
python3 "$HERE/player.py" "$WINDOW" "$@" || exit 1
# The replay is written once the name is in; the table's key was pressed.
for _ in $(seq 100); do ls "$WORK"/replays/*.bwreplay >/dev/null 2>&1 && break; sleep 0.1; done
xdotool windowclose "$WINDOW" 2>/dev/null || kill -INT "$GAME"
wait "$GAME" 2>/dev/null
GAME=""
replay=$(ls "$WORK"/replays/*.bwreplay 2>/dev/null | head -1)
[ -n "$replay" ] || { echo "record: no replay was kept"; cat "$WORK/game.log"; exit 1; }
mkdir -p "$FIXTURES"
cp "$replay" "$FIXTURES/$NAME.bwreplay"
(cd "$FIXTURES" && "$BUILD_DIR/blockwell-script" --verify "$NAME.bwreplay")
