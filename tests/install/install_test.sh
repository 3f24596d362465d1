#!/bin/bash
# cmake --install into a scratch prefix, then the installed launcher's first
# run as a new player would make it: under a private X server, with a home of
# its own, it makes ~/.local/share/blockwell with the blank table and the
# music, opens the window there, and a table already there is never touched.
#
# Usage: bash install_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
source "$(dirname "$0")/../lib/xserver.sh"
x_require

INSTALLED="bin/blockwell libexec/blockwell/blockwell share/blockwell/endless.mod share/blockwell/his.dat
  share/applications/blockwell.desktop share/icons/hicolor/48x48/apps/blockwell.png
  share/icons/hicolor/64x64/apps/blockwell.png share/icons/hicolor/128x128/apps/blockwell.png
  share/icons/hicolor/256x256/apps/blockwell.png share/icons/hicolor/scalable/apps/blockwell.svg
  share/man/man6/blockwell.6 share/metainfo/example.blockwell.blockwell.metainfo.xml"
# An install into PREFIX from BUILD has each file (LABEL names the case).
installs_whole() { # LABEL BUILD PREFIX
  cmake --install "$2" --prefix "$3" >"$WORK/install.log" 2>&1 || { fail "$1: the install failed: $(tail -3 "$WORK/install.log")"; return; }
  for f in $INSTALLED; do
    [ -s "$3/$f" ] || fail "$1: $f was not installed"
  done
}

# What ./play.sh builds, then the install a player runs after it. A
# sanitizer or cross build would only build the same tree again.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$BUILD_DIR/CMakeCache.txt"; }
if [ "$(cached BLOCKWELL_SANITIZE)" != ON ] && [ -z "$(cached CMAKE_TOOLCHAIN_FILE)" ]; then
  (cd "$SOURCE_DIR" && source scripts/setup.sh && blockwell_play_build "$WORK/play-build") >"$WORK/play-build.log" 2>&1 ||
    fail "the build of ./play.sh failed: $(tail -3 "$WORK/play-build.log")"
  installs_whole "after ./play.sh's build" "$WORK/play-build" "$WORK/play-prefix"
  rm -rf "$WORK/play-build" "$WORK/play-prefix"
fi

PREFIX="$WORK/prefix"
installs_whole "the suite's build" "$BUILD_DIR" "$PREFIX"
[ "$status" = 0 ] || finish
[ -x "$PREFIX/bin/blockwell" ] || fail "the launcher is not executable"
cmp -s "$PREFIX/share/blockwell/his.dat" "$BUILD_DIR/his.dat" || fail "the installed table is not the blank one"
grep -q '^Exec=blockwell$' "$PREFIX/share/applications/blockwell.desktop" || fail "the desktop entry does not start blockwell"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$PREFIX/share/applications/blockwell.desktop" || fail "the desktop entry is not valid"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$PREFIX/share/metainfo/example.blockwell.blockwell.metainfo.xml" >"$WORK/appstream.log" 2>&1 ||
    { cat "$WORK/appstream.log"; fail "the metainfo is not valid"; }
fi
emulator_put_before "$PREFIX/libexec/blockwell/blockwell"

x_start

# Runs the installed command as a player with a home of their own until its
# window shows, then leaves it with Ctrl+C (SIGINT). Sets CODE to its exit code.
run_launcher() {
  # A clean environment, but for the sanitizer settings of a sanitizer build.
  (cd / && exec env -i PATH="/usr/bin:/bin" HOME="$WORK/home" DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy \
     ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} \
     "$PREFIX/bin/blockwell" </dev/null >"$WORK/out.log" 2>"$WORK/err.log") &
  GAME_PID=$!
  if ! timeout 20 xdotool search --sync --name '^blockwell$' >/dev/null 2>&1; then
    fail "the installed game showed no window"
    cat "$WORK/err.log"
  fi
  sleep 0.5
  kill -INT "$GAME_PID"
  wait "$GAME_PID"
  CODE=$?
  GAME_PID=""
}

mkdir -p "$WORK/home"
run_launcher
[ "$CODE" = 1 ] || fail "the first run ended with $CODE, not 1"
DATA="$WORK/home/.local/share/blockwell"
cmp -s "$DATA/his.dat" "$BUILD_DIR/his.dat" || fail "the first run did not put the blank table in $DATA"
cmp -s "$DATA/endless.mod" "$BUILD_DIR/endless.mod" || fail "the first run did not put the music in $DATA"
[ -s "$WORK/err.log" ] && fail "the game printed on stderr: $(head -3 "$WORK/err.log")"

# The player's table stays as it is on the next run.
printf 'MINE' | dd of="$DATA/his.dat" bs=1 seek=1 conv=notrunc status=none
cp "$DATA/his.dat" "$WORK/mine.dat"
run_launcher
[ "$CODE" = 1 ] || fail "the second run ended with $CODE, not 1"
cmp -s "$DATA/his.dat" "$WORK/mine.dat" || fail "the second run changed the player's table"

# A replay named from the folder the command is started in (the launcher
# starts the game in the player's own): verified there, and the game's
# replays kept beside the player's table.
mkdir -p "$WORK/mine"
printf 'replays on\nwait 1500\nkey Enter\nwait 1000\nkey Enter\nwait 9000\nkey 2\nwait 60000\n' >"$WORK/mine/game.txt"
cp "$BUILD_DIR/his.dat" "$BUILD_DIR/endless.mod" "$WORK/mine/"
(cd "$WORK/mine" && "${EMULATOR[@]}" "$BUILD_DIR/blockwell-script" game.txt >/dev/null 2>&1)
mv "$WORK"/mine/replays/*.bwreplay "$WORK/mine/game.bwreplay" 2>/dev/null || fail "no replay to verify"
verdict=$(cd "$WORK/mine" && env -i PATH="/usr/bin:/bin" HOME="$WORK/home" "$PREFIX/bin/blockwell" --verify game.bwreplay 2>&1)
code=$?
[ "$code" = 0 ] || fail "--verify through the launcher ended with $code: $verdict"
case $verdict in
  "$WORK/mine/game.bwreplay: score "*": verified") ;;
  *) fail "--verify through the launcher said: $verdict" ;;
esac
# After "--" a name that begins with "-" is a replay too, found from there.
cp "$WORK/mine/game.bwreplay" "$WORK/mine/-x.bwreplay"
verdict=$(cd "$WORK/mine" && env -i PATH="/usr/bin:/bin" HOME="$WORK/home" "$PREFIX/bin/blockwell" --verify -- -x.bwreplay 2>&1)
code=$?
[ "$code" = 0 ] || fail "--verify -- -x.bwreplay through the launcher ended with $code: $verdict"
case $verdict in
  "$WORK/mine/-x.bwreplay: score "*": verified") ;;
  *) fail "--verify -- -x.bwreplay through the launcher said: $verdict" ;;
esac

finish
