#!/usr/bin/env bash
# Serves the page that scripts/build-web.sh wrote, on this machine only.
# A port may be given (default 8017).
set -euo pipefail
cd "$(dirname "$0")/../build-web"
[ -f index.html ] || { echo "No page yet: run scripts/build-web.sh first." >&2; exit 1; }
port=${1:-8017}
# The loopback address only: nothing beyond this machine reaches the page.
# The server says the page's address itself as it starts.
exec python3 -u -m http.server --bind 127.0.0.1 "$port"
