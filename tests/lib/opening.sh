# The opening every shell test shares. Source it first, with the test's own
# arguments (the build folder, then the source folder):
#   source "$(dirname "$0")/../lib/opening.sh" "$@"
# It gives:
#   BUILD_DIR, SOURCE_DIR  the two folders as whole paths
#   NAME                   the test's name (its file's, less .sh) for its lines
#   WORK                   a scratch folder of its own, removed at the end
#   "${EMULATOR[@]}"       the words that start the build's programs (emulator.sh)
#   XDG_CONFIG_HOME        in WORK, so the game reads and keeps no settings of the caller's
#   fail MESSAGE           one line of what is wrong; the test then ends with 1
#   finish                 the last line: "NAME: passed" and 0, or 1 after a failure
# A window test sources xserver.sh after it.
set -u
BUILD_DIR=$(cd "${1:?build dir}" && pwd)
SOURCE_DIR=$(cd "${2:-$(dirname "${BASH_SOURCE[0]}")/../..}" && pwd)
NAME=${NAME:-$(basename "$0" .sh)}
source "$(dirname "${BASH_SOURCE[0]}")/emulator.sh"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/blockwell-$NAME-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
# The game's settings and what it remembers go to the test's own folder,
# never to the settings of whoever runs the tests: each game starts as a
# first run does.
export XDG_CONFIG_HOME="$WORK/config"
status=0
fail() {
  echo "$NAME: FAIL: $*"
  status=1
}
finish() {
  [ "$status" = 0 ] && echo "$NAME: passed"
  exit "$status"
}
