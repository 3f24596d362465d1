#!/usr/bin/env bash
# Builds the Debian package of the game from this tree:
# build-deb/blockwell_<version>_<arch>.deb. It installs what the build needs
# (the Build-Depends of debian/control, debhelper) and what tests/deb/run.sh
# checks the package with, then runs dpkg-buildpackage in a scratch copy of
# the tree, so the tree itself stays as it is.
#
# Usage: scripts/build-deb.sh [--arch ARCH]
#   --arch arm64   cross-builds the package for that architecture (a
#                  Raspberry Pi's): its libraries' -dev packages install
#                  beside this machine's own, with Debian's cross compilers
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
source scripts/setup.sh

arch=""
while [ $# -gt 0 ]; do
  case $1 in
    --arch) arch=${2:?--arch needs an architecture, such as arm64}; shift 2 ;;
    --arch=*) arch=${1#--arch=}; shift ;;
    *) echo "Usage: scripts/build-deb.sh [--arch ARCH]" >&2; exit 64 ;;
  esac
done

# The packaging tools first: dpkg-checkbuilddeps reads debian/control.
blockwell_install build-essential dpkg-dev debhelper lintian appstream desktop-file-utils \
  xvfb xdotool imagemagick

build_arch=$(dpkg-architecture -qDEB_BUILD_ARCH)
arch=${arch:-$build_arch}
cross=()
if [ "$arch" != "$build_arch" ]; then
  # The architecture's name is handed to dpkg and apt: a word of letters,
  # digits and dashes.
  [[ $arch =~ ^[a-z0-9][a-z0-9-]*$ ]] || { echo "build-deb: '$arch' is no architecture's name" >&2; exit 64; }
  cross=(-a "$arch")
  source scripts/lib/foreign-arch.sh
  blockwell_foreign_architecture "$arch"
  blockwell_install "crossbuild-essential-$arch"
  # apt knows which of the Build-Depends are the other machine's (the
  # libraries) and which this one's (the tools, and the :native libraries
  # that the tools built for this machine link).
  if ! dpkg-checkbuilddeps -a "$arch" >/dev/null 2>&1; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 build-dep -y -qq \
      --no-install-recommends -a "$arch" "$ROOT/"
  fi
else
  # Whatever of the Build-Depends is missing, by name: Debian 12 has every
  # version asked for, of alternatives the first is taken, and a :native
  # one is this machine's own.
  unmet=$(dpkg-checkbuilddeps 2>&1 | sed -n 's/.*Unmet build dependencies: //p' |
    sed -E 's/\([^)]*\)//g; s/\|[[:space:]]*[^[:space:]]+//g; s/:native//g')
  if [ -n "$unmet" ]; then
    read -r -a unmet_packages <<<"$unmet"
    blockwell_install "${unmet_packages[@]}"
  fi
fi

version=$(dpkg-parsechangelog -S Version)
deb="blockwell_${version}_${arch}.deb"

# The scratch copy holds the files git knows of (committed or not), nothing
# from earlier builds.
OUT="$ROOT/build-deb"
SCRATCH="$OUT/scratch-$arch"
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
(cd "$SCRATCH/blockwell" && dpkg-buildpackage "${cross[@]}" -us -uc -b) >"$OUT/build-$arch.log" 2>&1 ||
  { tail -40 "$OUT/build-$arch.log"; echo "build-deb: FAILED (the whole log: $OUT/build-$arch.log)"; exit 1; }
mv "$SCRATCH/$deb" "$OUT/$deb"
rm -rf "$SCRATCH"
echo "build-deb: $OUT/$deb in $((SECONDS - start)) s"
