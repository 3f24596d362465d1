#!/usr/bin/env bash
# Installs what building and testing blockwell need on Debian 12, when missing.
# Sourced by play.sh and test.sh.
set -euo pipefail

blockwell_packages=(build-essential cmake pkg-config libsdl2-dev libxmp-dev libpng-dev)
# What the suite's tests need beyond the build: GoogleTest, the X servers and
# tools the window tests drive, Weston for Wayland, and a game whose modules
# the music kit plays as a third party's.
blockwell_test_packages=(libgtest-dev xvfb xdotool x11-utils openbox libx11-dev weston imagemagick
  desktop-file-utils bugsquish)
# The board (board/, tests/board/) beside the game: its HTTP, store and JSON
# libraries, PostgreSQL for its tests (a throwaway cluster by pg_virtualenv),
# curl for them and Chromium for its pages (Node.js and npm as the page's
# tests take them: tests/board/run.sh).
blockwell_board_packages=(libcpp-httplib-dev libsoci-dev libboost-dev nlohmann-json3-dev libpq-dev libsqlite3-dev
  libssl-dev postgresql procps curl libgtest-dev chromium)

blockwell_install() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  # A package two stages need is named once.
  mapfile -t missing < <(printf '%s\n' "${missing[@]}" | awk '!seen[$0]++')
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Please install as root: ${missing[*]}" >&2; return 1; }
    sudo=sudo
  fi
  # Another install under way (a second build, the system's own) is waited
  # for rather than failed on.
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
}

# What ./play.sh builds: the game and every file its install takes (the
# music, the blank table, the icons), without the tests.
blockwell_play_build() {
  local dir=$1
  cmake -S . -B "$dir" -DBUILD_TESTING=OFF >/dev/null && cmake --build "$dir" -j "$(nproc)"
}

blockwell_build() {
  local dir=$1
  shift
  # Chained: callers may run this as a condition, where "set -e" does not reach.
  cmake -S . -B "$dir" "$@" >/dev/null && cmake --build "$dir" -j "$(nproc)"
}
