#!/usr/bin/env bash
# Sets up, builds and runs blockwell in run/ (where its his.dat lives); its
# options (blockwell --help) are passed on.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
blockwell_install "${blockwell_packages[@]}"
# The game and what its install takes, so that "cmake --install build"
# after it installs it whole.
blockwell_play_build build
mkdir -p run
# The end of a chain of links: the first name on it that is no link, or
# nothing when the links go round in a loop.
link_end() {
  local name=$1 target steps=0
  while [ -L "$name" ]; do
    steps=$((steps + 1))
    [ "$steps" -le 40 ] || return 1
    target=$(readlink -- "$name")
    case $target in
      /*) name=$target ;;
      *) name=$(dirname -- "$name")/$target ;;
    esac
  done
  readlink -m -- "$name"
}
# A table behind a link is kept wherever the link leads (a synced folder,
# another drive): nothing is ever made or moved through it. A link whose
# target is missing stops here; a loop of links is for the game to name.
if [ -L run/his.dat ] && [ ! -e run/his.dat ] && end=$(link_end run/his.dat); then
  echo "play.sh: $PWD/run/his.dat is a link to $end, which does not exist: is its drive mounted?" >&2
  exit 1
fi
# A table shorter than its 170 bytes is none: the game would stop at once
# with error 100. It is moved aside, never deleted, and a blank one made.
if [ ! -L run/his.dat ] && [ -f run/his.dat ] && [ -r run/his.dat ] && [ "$(wc -c <run/his.dat)" -lt 170 ]; then
  aside="run/his.dat.broken-$(date +%Y%m%d-%H%M%S)"
  if [ ! -e "$aside" ] && [ ! -L "$aside" ]; then
    mv run/his.dat "$aside"
    echo "play.sh: run/his.dat was shorter than a table; moved to $aside, and a blank one made."
  fi
fi
# A table or a module already there, or a link in its place, is the
# player's and stays.
[ -e run/his.dat ] || [ -L run/his.dat ] || cp build/his.dat run/his.dat
[ -e run/endless.mod ] || [ -L run/endless.mod ] || cp build/endless.mod run/endless.mod
cd run
# The settings and what the game remembers stay in run/ too; a --settings
# of the player's comes later and wins.
exec ../build/blockwell --settings blockwell.ini "$@"
