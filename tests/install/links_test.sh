#!/bin/bash
# A his.dat that is a link leading nowhere, run three ways: the game
# itself, ./play.sh and the installed launcher. A link whose target is
# missing (a synced folder's drive not mounted) is said as such, the game
# ending with its error 2 and the two commands with 1; a loop of links is
# the game's error 3, naming the loop, whichever way it was started. No
# blank table is ever made through the link, and the link stays as it was.
#
# ./play.sh runs from a scratch copy whose set-up and cmake do nothing and
# whose build/ holds this build's game, music and blank table.
#
# Usage: bash links_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"

PREFIX="$WORK/prefix"
cmake --install "$BUILD_DIR" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; exit 1; }
TREE="$WORK/tree"
mkdir -p "$TREE/scripts" "$TREE/build" "$WORK/bin"
cp "$SOURCE_DIR/play.sh" "$TREE/"
printf 'blockwell_packages=()\nblockwell_install() { :; }\nblockwell_play_build() { :; }\n' >"$TREE/scripts/setup.sh"
cp "$BUILD_DIR/blockwell" "$TREE/build/blockwell"
emulator_put_before "$TREE/build/blockwell"
emulator_put_before "$PREFIX/libexec/blockwell/blockwell"
cp "$BUILD_DIR/his.dat" "$BUILD_DIR/endless.mod" "$TREE/build/"
printf '#!/bin/sh\nexit 0\n' >"$WORK/bin/cmake" && chmod +x "$WORK/bin/cmake"

# The game's folder for each way, and how it is started there. No display:
# the table is read before the window opens.
folder_of() {
  case $1 in
    game) echo "$WORK/game" ;;
    play) echo "$TREE/run" ;;
    launcher) echo "$WORK/home/.local/share/blockwell" ;;
  esac
}
start() {
  case $1 in
    game) (cd "$WORK/game" && exec "${EMULATOR[@]}" "$BUILD_DIR/blockwell" --sound-device 1) ;;
    play) PATH="$WORK/bin:$PATH" "$TREE/play.sh" --sound-device 1 ;;
    launcher) (cd / && exec env -i PATH="/usr/bin:/bin" HOME="$WORK/home" "$PREFIX/bin/blockwell" --sound-device 1) ;;
  esac
}

# way      link         exit  the line, with FOLDER the game's folder
CASES='
game       dangling     2     FOLDER/his.dat is a link to WORK/drive/sync/his.dat, which does not exist: is its drive mounted?
play       dangling     1     play.sh: FOLDER/his.dat is a link to WORK/drive/sync/his.dat, which does not exist: is its drive mounted?
launcher   dangling     1     blockwell: FOLDER/his.dat is a link to WORK/drive/sync/his.dat, which does not exist: is its drive mounted?
game       loop         3     FOLDER/his.dat: its links go round in a loop (FOLDER/his.dat -> FOLDER/scores.dat -> FOLDER/his.dat). Make one of them lead to the table.
play       loop         3     FOLDER/his.dat: its links go round in a loop (FOLDER/his.dat -> FOLDER/scores.dat -> FOLDER/his.dat). Make one of them lead to the table.
launcher   loop         3     FOLDER/his.dat: its links go round in a loop (FOLDER/his.dat -> FOLDER/scores.dat -> FOLDER/his.dat). Make one of them lead to the table.
'
while read -r way link want line; do
  [ -n "$way" ] || continue
  folder=$(folder_of "$way")
  rm -rf "$folder" "$WORK/drive" && mkdir -p "$folder"
  cp "$BUILD_DIR/endless.mod" "$folder/"
  case $link in
    dangling) ln -s "$WORK/drive/sync/his.dat" "$folder/his.dat" ;;
    loop)
      ln -s scores.dat "$folder/his.dat"
      ln -s "$folder/his.dat" "$folder/scores.dat"
      ;;
  esac
  before=$(readlink "$folder/his.dat")
  line=${line//FOLDER/$folder}
  line=${line//WORK/$WORK}
  SDL_AUDIODRIVER=dummy start "$way" </dev/null >"$WORK/out.log" 2>"$WORK/err.log"
  code=$?
  what="$way, a $link link"
  [ "$code" = "$want" ] || fail "$what: exit code $code, not $want"
  grep -qxF -- "$line" "$WORK/err.log" || fail "$what: not the line '$line' on stderr: $(cat "$WORK/err.log")"
  [ -L "$folder/his.dat" ] && [ "$(readlink "$folder/his.dat")" = "$before" ] || fail "$what: the link was changed"
  [ -e "$WORK/drive" ] && fail "$what: something was made where the link leads"
  grep -q 'cp:' "$WORK/err.log" && fail "$what: a table was copied through the link"
done <<<"$CASES"

finish
