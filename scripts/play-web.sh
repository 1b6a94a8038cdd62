#!/usr/bin/env bash
# Builds the browser game (scripts/build-web.sh) and serves dist/web/ on 127.0.0.1 (port
# $PORT, 8080 by default) until stopped; prints the address to open.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh >/dev/null
PORT="${PORT:-8080}"
echo "Kestrune in the browser: http://127.0.0.1:$PORT/"
exec python3 -m http.server "$PORT" --bind 127.0.0.1 --directory dist/web
