#!/usr/bin/env bash
# The package unpacked into a scratch root, its command run as a new player
# would run it: under a private X server, with a home of its own, it makes
# the data folder with the blank table and the music, and its window shows
# the title. With XDG_DATA_HOME set, the data folder is made there instead.
# Its command verifies the table of replays as every other build does.
#
# The window's picture is compared with the README's title picture by its
# lit shape: both are cut to lit and unlit pixels, the letters' insides
# filled (the title's colour sweep lights them now here, now there), and the
# two shapes correlated. Every moment of the title comes out above 0.7,
# another screen (menu, game, table, the backgrounds) or a black window
# below 0.1.
#
# With SYSTEM, an arm64 system (tests/arm64/system.sh) for the arm64
# package, the package is installed there with dpkg instead and run there
# under qemu-user (tests/arm64/in_system.sh), its data folders shared.
#
# Usage: bash first_run_test.sh DEB SOURCE_DIR [SYSTEM]
set -euo pipefail
DEB=$(readlink -f "${1:?the .deb to run}")
SOURCE_DIR=$(cd "${2:?source dir}" && pwd)
SYSTEM=${3:-}
TITLE_PICTURE="$SOURCE_DIR/docs/pictures/title.png"
LEAST_LIKENESS=0.5
# Lit or not, then closed with a disk of about three game pixels.
LIT_SHAPE=(-colorspace gray -threshold 4% -morphology Close Disk:8)
# Where the last picture of the window is kept, to be looked at.
KEEP_PICTURE=${BLOCKWELL_DEB_PICTURE:-}

NAME=deb_first_run_test
WORK=$(mktemp -d "${TMPDIR:-/tmp}/blockwell-$NAME-XXXXXX")
source "$SOURCE_DIR/tests/lib/xserver.sh"
# The shared clean-up stops at its first failed kill under -e, which would
# leave the X server running; it is written for scripts without -e.
trap 'set +e; x_cleanup' EXIT
x_require
for tool in import convert compare identify; do
  command -v "$tool" >/dev/null || x_missing "ImageMagick's $tool is not installed (apt-get install imagemagick)"
done
FAILURES=0
fail() { echo "$NAME: FAIL: $1"; FAILURES=$((FAILURES + 1)); }

# ROOT: where the package's files are to be seen; RUN: the words that start
# its command.
if [ -z "$SYSTEM" ]; then
  ROOT="$WORK/root"
  dpkg-deb -x "$DEB" "$ROOT"
  RUN=("$ROOT/usr/games/blockwell")
else
  # A copy of it: the one kept stays as it was made.
  ROOT="$WORK/system"
  cp -a "$SYSTEM" "$ROOT"
  IN_SYSTEM=(bash "$SOURCE_DIR/tests/arm64/in_system.sh" --share "$WORK" "$ROOT")
  cp "$DEB" "$WORK/package.deb"
  "${IN_SYSTEM[@]}" dpkg -i "$WORK/package.deb" >"$WORK/dpkg.log" 2>&1 ||
    { cat "$WORK/dpkg.log"; echo "$NAME: FAIL: dpkg did not install the package into $SYSTEM"; exit 1; }
  RUN=("${IN_SYSTEM[@]}" /usr/games/blockwell)
fi
SHARED="$ROOT/usr/share/games/blockwell"
x_start

# Runs the unpacked command in a clean environment with the given extra
# settings until its window shows, then leaves it with SIGINT. Sets CODE to
# its exit code and WINDOW to its window (empty when none showed).
run_launcher() {
  (cd / && exec env -i PATH="/usr/bin:/bin" HOME="$WORK/home" DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy "$@" \
     "${RUN[@]}" </dev/null >"$WORK/out.log" 2>"$WORK/err.log") &
  GAME_PID=$!
  WINDOW=$(timeout 20 xdotool search --sync --name '^blockwell$' 2>/dev/null | head -n 1 || true)
  if [ -z "$WINDOW" ]; then
    fail "the unpacked game showed no window"
    cat "$WORK/err.log"
  fi
}
stop_launcher() {
  kill -INT "$GAME_PID" 2>/dev/null || true
  CODE=0
  wait "$GAME_PID" || CODE=$?
  GAME_PID=""
}

# How like the title the window looks: takes its picture every 0.2 s until
# it matches or 5 s have passed (the first presents may come after the
# window is mapped). Sets LIKENESS to the last correlation.
wait_for_title() {
  LIKENESS=0
  local size
  size=$(identify -format '%wx%h' "$TITLE_PICTURE")
  convert "$TITLE_PICTURE" "${LIT_SHAPE[@]}" "$WORK/title-shape.png"
  for _ in $(seq 25); do
    if import -window "$WINDOW" "$WORK/window.png" 2>/dev/null &&
       convert "$WORK/window.png" -resize "$size!" "${LIT_SHAPE[@]}" "$WORK/window-shape.png"; then
      LIKENESS=$(compare -metric NCC "$WORK/window-shape.png" "$WORK/title-shape.png" null: 2>&1 || true)
      awk -v n="$LIKENESS" -v least="$LEAST_LIKENESS" 'BEGIN { exit !(n + 0 >= least) }' && return 0
    fi
    sleep 0.2
  done
  return 1
}

# A new player: no data folder yet.
mkdir -p "$WORK/home"
run_launcher
if [ -n "$WINDOW" ]; then
  if wait_for_title; then
    echo "$NAME: the window shows the title (likeness $LIKENESS to the README's picture)"
  else
    fail "the window does not show the title (likeness $LIKENESS to the README's picture, at least $LEAST_LIKENESS wanted)"
  fi
  [ -n "$KEEP_PICTURE" ] && [ -s "$WORK/window.png" ] && cp "$WORK/window.png" "$KEEP_PICTURE"
fi
stop_launcher
[ "$CODE" = 1 ] || fail "the first run ended with $CODE, not 1"
DATA="$WORK/home/.local/share/blockwell"
cmp -s "$DATA/his.dat" "$SHARED/his.dat" || fail "the first run did not put the blank table in ~/.local/share/blockwell"
cmp -s "$DATA/endless.mod" "$SHARED/endless.mod" || fail "the first run did not put the music in ~/.local/share/blockwell"
[ -s "$WORK/err.log" ] && fail "the game printed on stderr: $(head -3 "$WORK/err.log")"

# A player with their own XDG_DATA_HOME.
rm -rf "${WORK:?}/home"
mkdir -p "$WORK/home"
run_launcher XDG_DATA_HOME="$WORK/xdg-data"
stop_launcher
[ "$CODE" = 1 ] || fail "the run with XDG_DATA_HOME ended with $CODE, not 1"
cmp -s "$WORK/xdg-data/blockwell/his.dat" "$SHARED/his.dat" || fail "the blank table is not in \$XDG_DATA_HOME/blockwell"
[ -e "$WORK/home/.local/share/blockwell" ] && fail "with XDG_DATA_HOME set, ~/.local/share/blockwell was made all the same"

# The package's command proves the table of replays recorded by real play,
# to the verdicts the other builds give. The files go by whole paths, which
# the arm64 system sees too.
TABLE="$SOURCE_DIR/tests/fixtures/replays"
mkdir -p "$WORK/table"
cp "$TABLE"/*.bwreplay "$WORK/table/"
CODE=0
got=$(cd / && env -i PATH="/usr/bin:/bin" HOME="$WORK/home" "${RUN[@]}" --verify "$WORK"/table/*.bwreplay \
  </dev/null 2>&1) || CODE=$?
[ "$CODE" = 0 ] || fail "the package's command verified the replays with exit code $CODE"
got=${got//"$WORK/table/"/}
[ "$got" = "$(cat "$TABLE/verdicts.txt")" ] ||
  fail "the package's command gives other verdicts: $(diff <(echo "$got") "$TABLE/verdicts.txt" | head -5)"

if [ "$FAILURES" -gt 0 ]; then echo "$NAME: $FAILURES failure(s)"; exit 1; fi
echo "$NAME: passed"
