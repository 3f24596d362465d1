#!/usr/bin/env bash
# Sets up, builds and runs blockwell in run/ (where its his.dat lives).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
blockwell_install "${blockwell_packages[@]}"
# Only what playing needs: the game, its music and the blank table.
cmake -S . -B build -DBUILD_TESTING=OFF >/dev/null
cmake --build build -j "$(nproc)" --target blockwell endless-mod blank-hisdat
mkdir -p run
# A table or a module already there is the player's and stays.
[ -e run/his.dat ] || cp build/his.dat run/his.dat
[ -e run/endless.mod ] || cp build/endless.mod run/endless.mod
cd run
exec ../build/blockwell
