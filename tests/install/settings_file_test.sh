#!/bin/bash
# The settings file as the real game finds it, before any window (the
# sound device 255 ends each run at the device question, which comes after
# the settings): what it says of a file it cannot read, and that the game
# goes on all the same.
#   - a file the player may not read (run as the unprivileged user nobody,
#     since root reads anything), a folder named by --settings: one line
#     each, the defaults taken;
#   - sound_device = 255 in the file is refused: the question is asked
#     instead (here without a terminal, so device 1 is taken and the game
#     goes on to its window, which it cannot open without a display);
#   - without a settings file, one is made in $XDG_CONFIG_HOME/blockwell
#     (or ~/.config/blockwell, XDG_CONFIG_HOME unset or relative), and a
#     file named by --settings is made where its folder is.
#
# Usage: bash settings_file_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
command -v setpriv >/dev/null || { echo "$NAME: setpriv is not installed (util-linux)"; exit 1; }
chmod 0755 "$WORK"
cp "$BUILD_DIR/blockwell" "$WORK/blockwell"
chmod 0755 "$WORK/blockwell"
cp "$BUILD_DIR/his.dat" "$BUILD_DIR/endless.mod" "$WORK/"
chmod 0666 "$WORK/his.dat"

# Runs the command in $WORK with no display, HOME in $WORK and no
# XDG_CONFIG_HOME; sets CODE, ERR (standard error) and OUT.
run() {
  (cd "$WORK" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME SDL_AUDIODRIVER=dummy HOME="$WORK/home" "$@" \
    </dev/null >"$WORK/out.log" 2>"$WORK/err.log")
  CODE=$?
  ERR=$(cat "$WORK/err.log")
  OUT=$(cat "$WORK/out.log")
}

# ---- A file the player may not read.
printf 'picture = pixels\n' >"$WORK/secret.ini"
chmod 0600 "$WORK/secret.ini"
run setpriv --reuid=nobody --regid=nogroup --clear-groups "${EMULATOR[@]}" ./blockwell --settings secret.ini --sound-device 255
[ "$CODE" = 1 ] || fail "an unreadable file: exit code $CODE, not 1: $ERR"
[ "$ERR" = "blockwell: cannot read the settings in secret.ini: it cannot be read; every setting keeps its default" ] ||
  fail "an unreadable file: $ERR"

# ---- A folder.
mkdir "$WORK/folder.ini"
run "${EMULATOR[@]}" ./blockwell --settings folder.ini --sound-device 255
[ "$CODE" = 1 ] || fail "a folder: exit code $CODE, not 1"
[ "$ERR" = "blockwell: cannot read the settings in folder.ini: it is a folder or a device, not a file; every setting keeps its default" ] ||
  fail "a folder: $ERR"

# ---- The device that would end every start.
printf 'sound_device = 255\nmusic_volume = 30\n' >"$WORK/quit.ini"
run "${EMULATOR[@]}" ./blockwell --settings quit.ini
[ "$CODE" = 1 ] || fail "sound_device = 255: exit code $CODE"
echo "$ERR" | grep -q "^blockwell: quit.ini:1: sound_device 255 would end the program at every start" ||
  fail "sound_device = 255 was not refused: $ERR"
echo "$ERR" | grep -q "cannot open the game's window" || fail "sound_device = 255: the game did not go on to its window: $ERR"

# ---- The file made where there is none.
run env XDG_CONFIG_HOME="$WORK/xdg" "${EMULATOR[@]}" ./blockwell --sound-device 255
[ -f "$WORK/xdg/blockwell/blockwell.ini" ] || fail "no blockwell.ini in \$XDG_CONFIG_HOME/blockwell"
[ -z "$ERR$OUT" ] || fail "making the file said something: $ERR$OUT"
for xdg in "" "relative/folder"; do
  rm -rf "$WORK/home"
  run env XDG_CONFIG_HOME="$xdg" "${EMULATOR[@]}" ./blockwell --sound-device 255
  [ -f "$WORK/home/.config/blockwell/blockwell.ini" ] ||
    fail "XDG_CONFIG_HOME='$xdg': no blockwell.ini in ~/.config/blockwell"
done
cmp -s "$WORK/home/.config/blockwell/blockwell.ini" "$WORK/xdg/blockwell/blockwell.ini" ||
  fail "the two files made differ"
grep -qx '# picture = smooth' "$WORK/xdg/blockwell/blockwell.ini" || fail "the file made is not the commented defaults"
run "${EMULATOR[@]}" ./blockwell --settings named.ini --sound-device 255
cmp -s "$WORK/named.ini" "$WORK/xdg/blockwell/blockwell.ini" || fail "the file named by --settings was not made"
run "${EMULATOR[@]}" ./blockwell --settings no/such/folder.ini --sound-device 255
[ -e "$WORK/no" ] && fail "a folder was made for a file named by --settings"
echo "$ERR" | grep -q "cannot make the settings file no/such/folder.ini" || fail "a file that cannot be made: $ERR"

finish
