#!/usr/bin/env bash
# Builds the demo page (web/, with Emscripten) and serves it on 127.0.0.1.
# Open the address it prints; stop with Ctrl-C. The port is the first
# argument (default 8000).
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
scripts/deps.sh python3
scripts/wasm.sh --target qvstroke-web
echo "The demo page: http://127.0.0.1:$port/"
exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory build/wasm/web/page
