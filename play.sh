#!/usr/bin/env bash
# Sets up, builds and runs blockwell in run/ (where its his.dat lives).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
blockwell_install "${blockwell_packages[@]}"
blockwell_build build
mkdir -p run
[ -e run/his.dat ] || build/make-blank-hisdat run/his.dat
[ -e build/endless.mod ] && cp build/endless.mod run/endless.mod
cd run
exec ../build/blockwell
