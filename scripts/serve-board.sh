#!/usr/bin/env bash
# The board on this machine, in one command: builds the page and the board,
# then serves and verifies in one process on the loopback address, its store
# in run-board/board.sqlite. A port may be given (default 8080).
#   scripts/serve-board.sh [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
blockwell_install "${blockwell_packages[@]}" "${blockwell_board_packages[@]}"
port=${1:-8080}
cmake -S . -B build -DBLOCKWELL_BOARD=ON >/dev/null
cmake --build build -j"$(nproc)" --target blockwell-board blockwell-script endless-mod blank-hisdat icon >/dev/null
scripts/build-web.sh >/dev/null
mkdir -p run-board
echo "The board: port $port of this machine's loopback address, the game's page under /play/; Ctrl+C ends it."
exec build/blockwell-board --db sqlite:run-board/board.sqlite --play build-web --listen "127.0.0.1:$port"
