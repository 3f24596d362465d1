#!/usr/bin/env bash
# Serves the page that scripts/build-web.sh wrote, on this machine only.
# A port may be given (default 8017; 0 for one the system picks), and
# another page's folder in BLOCKWELL_WEB_PAGE (default build-web/). The
# large files go compressed to a browser that takes brotli or gzip, from
# the copies the build wrote beside them (scripts/lib/serve-page.py).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
page=${BLOCKWELL_WEB_PAGE:-$root/build-web}
[ -f "$page/index.html" ] || { echo "No page in $page yet: run scripts/build-web.sh first." >&2; exit 1; }
port=${1:-8017}
# The server says the page's address itself as it starts.
exec python3 -u "$root/scripts/lib/serve-page.py" "$page" "$port"
