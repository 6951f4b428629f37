#!/usr/bin/env bash
# Builds the demo page (web/, with Emscripten) and the three.js package's
# example page (web/three/, in three/ beside it) and serves them on
# 127.0.0.1. Open the addresses it prints; stop with Ctrl-C. The port is the
# first argument (default 8000).
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
scripts/deps.sh python3
scripts/wasm.sh --target qvstroke-web
scripts/three.sh --build-only
rm -rf build/wasm/web/page/three
cp -r build/three/site/example build/wasm/web/page/three
echo "The demo page: http://127.0.0.1:$port/"
echo "The three.js example: http://127.0.0.1:$port/three/"
exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory build/wasm/web/page
