#!/usr/bin/env bash
# Builds the Debian package of the game from this tree:
# build-deb/blockwell_<version>_amd64.deb. It installs what the build needs
# (the Build-Depends of debian/control, debhelper) and what tests/deb/run.sh
# checks the package with, then runs dpkg-buildpackage in a scratch copy of
# the tree, so the tree itself stays as it is.
#
# Usage: scripts/build-deb.sh
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
source scripts/setup.sh

# The packaging tools first: dpkg-checkbuilddeps reads debian/control.
blockwell_install build-essential dpkg-dev debhelper lintian appstream desktop-file-utils \
  xvfb xdotool imagemagick

# Whatever of the Build-Depends is missing, by name: Debian 12 has every
# version asked for, and of alternatives the first is taken.
unmet=$(dpkg-checkbuilddeps 2>&1 | sed -n 's/.*Unmet build dependencies: //p' |
  sed -E 's/\([^)]*\)//g; s/\|[[:space:]]*[^[:space:]]+//g')
if [ -n "$unmet" ]; then
  read -r -a unmet_packages <<<"$unmet"
  blockwell_install "${unmet_packages[@]}"
fi

version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb="blockwell_${version}_${arch}.deb"

# The scratch copy holds the files git knows of (committed or not), nothing
# from earlier builds.
OUT="$ROOT/build-deb"
SCRATCH="$OUT/scratch"
rm -rf "$SCRATCH"
mkdir -p "$SCRATCH/blockwell"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  { echo "build-deb: $ROOT is not a git checkout; the scratch copy is made from git's list of files"; exit 1; }
git ls-files -z --cached --others --exclude-standard |
  tar --null --files-from=- --ignore-failed-read -c -f - | tar -x -f - -C "$SCRATCH/blockwell"

case " ${DEB_BUILD_OPTIONS:-} " in
  *" parallel="*) ;;
  *) DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc)" ;;
esac
export DEB_BUILD_OPTIONS
echo "build-deb: building $deb (DEB_BUILD_OPTIONS=$DEB_BUILD_OPTIONS)"
start=$SECONDS
(cd "$SCRATCH/blockwell" && dpkg-buildpackage -us -uc -b) >"$OUT/build.log" 2>&1 ||
  { tail -40 "$OUT/build.log"; echo "build-deb: FAILED (the whole log: $OUT/build.log)"; exit 1; }
mv "$SCRATCH/$deb" "$OUT/$deb"
rm -rf "$SCRATCH"
echo "build-deb: $OUT/$deb in $((SECONDS - start)) s"
