#!/bin/bash
# The installed launcher's folders by the XDG base directory rules, in a
# clean environment each time (no display: the game ends at its window,
# after the folders are made):
#   - XDG_DATA_HOME an absolute folder: the table goes there;
#   - XDG_DATA_HOME relative: ignored, ~/.local/share as without it, and
#     nothing made under the relative name;
#   - XDG_DATA_HOME naming a file: one line that says what is wrong and
#     what to set, exit code 1;
#   - HOME unset: the home from the user database (run as root in a mount
#     namespace of its own, /root a scratch folder there); as nobody, whose
#     home does not exist, one line and exit code 1, nothing made at /;
#   - the pictures folder is not made at start.
#
# Usage: bash launcher_env_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
chmod 755 "$WORK"

PREFIX="$WORK/prefix"
cmake --install "$BUILD_DIR" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; exit 1; }
LAUNCHER="$PREFIX/bin/blockwell"
emulator_put_before "$PREFIX/libexec/blockwell/blockwell"
mkdir -p "$WORK/home" "$WORK/cwd"
touch "$WORK/a-file"

# Runs the launcher from $WORK/cwd with only the settings given. Sets CODE.
run() {
  (cd "$WORK/cwd" && exec env -i PATH="/usr/bin:/bin:/usr/sbin:/sbin" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen-none \
     ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} "$@" </dev/null >"$WORK/out.log" 2>"$WORK/err.log")
  CODE=$?
}
# The launcher went on to the game, which read the table and stopped at
# its window, having no display.
started() { [ "$(cat "$WORK/err.log")" = "blockwell: cannot open the game's window: no graphical display (offscreen-none not available)" ]; }

# case       settings                                              where the table goes (or: the line)
CASES="
absolute     HOME=$WORK/home XDG_DATA_HOME=$WORK/data               $WORK/data/blockwell
relative     HOME=$WORK/home XDG_DATA_HOME=data                     $WORK/home/.local/share/blockwell
empty        HOME=$WORK/home XDG_DATA_HOME=                         $WORK/home/.local/share/blockwell
a-file       HOME=$WORK/home XDG_DATA_HOME=$WORK/a-file             line: blockwell: cannot make $WORK/a-file/blockwell (Not a directory); set XDG_DATA_HOME to a folder you may write.
"
while read -r label home xdg where; do
  [ -n "$label" ] || continue
  rm -rf "$WORK/home" "$WORK/data" "$WORK/cwd" && mkdir -p "$WORK/home" "$WORK/cwd"
  run "$home" "$xdg" "$LAUNCHER"
  case $where in
    line:*)
      [ "$CODE" = 1 ] || fail "$label: exit code $CODE, not 1"
      [ "$(cat "$WORK/err.log")" = "${where#line: }" ] || fail "$label: not the one line '${where#line: }': $(cat "$WORK/err.log")"
      ;;
    *)
      started || fail "$label: the launcher stopped ($CODE): $(cat "$WORK/err.log")"
      cmp -s "$where/his.dat" "$BUILD_DIR/his.dat" || fail "$label: no blank table in $where"
      ;;
  esac
  [ -z "$(ls -A "$WORK/cwd")" ] || fail "$label: something was made in the current folder: $(ls -A "$WORK/cwd")"
  [ -e "$WORK/home/Pictures" ] && fail "$label: the pictures folder was made at start"
done <<<"$CASES"

# HOME unset: the user database's home. As root in a mount namespace of its
# own, with a scratch folder over /root, so the real one is never touched.
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
  declare -A was
  for made in /.local /Pictures; do [ -e "$made" ] && was[$made]=1; done
  mkdir -p "$WORK/root-home"
  run unshare -m sh -c "mount --bind '$WORK/root-home' /root && exec '$LAUNCHER'"
  started || fail "HOME unset: the launcher stopped ($CODE): $(cat "$WORK/err.log")"
  cmp -s "$WORK/root-home/.local/share/blockwell/his.dat" "$BUILD_DIR/his.dat" ||
    fail "HOME unset: no blank table in the user database's home"
  for made in /.local /Pictures; do
    if [ -e "$made" ] && [ -z "${was[$made]:-}" ]; then
      fail "HOME unset: $made was made at the root"
      rm -rf "$made"  # what the launcher made there, so no later run is fooled
    fi
  done
else
  echo "$NAME: HOME unset with a home in the user database: skipped (needs root and unshare)"
fi
# As nobody, whose home (/nonexistent) is no folder: a line, nothing made.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && [ ! -e /nonexistent ]; then
  run setpriv --reuid=nobody --regid=nogroup --clear-groups "$LAUNCHER"
  [ "$CODE" = 1 ] || fail "no home: exit code $CODE, not 1"
  want="blockwell: no home folder to keep the table in (HOME is unset or no folder); set HOME, or XDG_DATA_HOME to a folder of yours."
  [ "$(cat "$WORK/err.log")" = "$want" ] || fail "no home: not the one line '$want': $(cat "$WORK/err.log")"
  [ -e /nonexistent ] && fail "no home: /nonexistent was made"
  [ -e /.local ] || [ -e /Pictures ] && fail "no home: a folder was made at /"
else
  echo "$NAME: no home at all: skipped (needs root and setpriv)"
fi

finish
