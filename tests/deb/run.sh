#!/usr/bin/env bash
# Checks the Debian package that scripts/build-deb.sh made: its contents
# (layout, lintian, AppStream, the desktop entry), then a first run of the
# unpacked package under a private X server. The last picture of its window
# is kept beside the package as deb-title.png, to be looked at.
#
# Usage: tests/deb/run.sh [DEB]   (default: build-deb/blockwell_<version>_<arch>.deb)
set -euo pipefail
cd "$(dirname "$0")/../.."
SOURCE_DIR=$(pwd)

if [ $# -gt 0 ]; then
  DEB=$1
else
  command -v dpkg-parsechangelog >/dev/null || { echo "deb tests: dpkg-dev is not installed (scripts/build-deb.sh installs it)"; exit 1; }
  DEB="build-deb/blockwell_$(dpkg-parsechangelog -S Version)_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
fi
[ -s "$DEB" ] || { echo "deb tests: no package $DEB (scripts/build-deb.sh makes it)"; exit 1; }

status=0
bash tests/deb/contents_test.sh "$DEB" || status=1
BLOCKWELL_DEB_PICTURE="$(dirname "$DEB")/deb-title.png" bash tests/deb/first_run_test.sh "$DEB" "$SOURCE_DIR" || status=1
if [ "$status" = 0 ]; then echo "deb tests: passed ($DEB)"; else echo "deb tests: FAILED ($DEB)"; fi
exit "$status"
