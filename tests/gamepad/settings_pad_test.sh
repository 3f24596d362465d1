#!/bin/bash
# Controller buttons of the player's own: the whole game of gamepad_test.sh
# played again by the virtual controllers, with the buttons a settings file
# gives the actions: the guide button for Enter (the title, START, the name,
# EXIT), the left shoulder for left (instead of full screen) and the right
# stick's click for drop (the menu's pointer down). The same must show: the
# pieces steered to the wall by the shoulder, a blank name (a button bound
# to left or drop types nothing), level 2, EXIT's exit code.
#
# Usage: bash settings_pad_test.sh BUILD_DIR SOURCE_DIR
set -u
# A folder of its own: the game keeps its state beside the file.
FOLDER=$(mktemp -d "${TMPDIR:-/tmp}/blockwell-settings_pad_test-XXXXXX")
trap 'rm -rf "$FOLDER"' EXIT
SETTINGS="$FOLDER/pad.ini"
cat >"$SETTINGS" <<'EOF_INI'
pad.enter = guide
pad.left = leftshoulder
pad.drop = rightstick
EOF_INI
GAMEPAD_TEST_NAME=settings_pad_test bash "$(dirname "$0")/gamepad_test.sh" "$1" "$2" rebound "$SETTINGS"
