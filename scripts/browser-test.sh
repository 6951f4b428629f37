#!/usr/bin/env bash
# The demo page in headless Chromium (web/test/browser_test.py): builds the
# page with scripts/wasm.sh, serves it on 127.0.0.1 and checks what the page
# draws. Prints the page's size and its time to the first frame. Called by
# scripts/test.sh; never skips. With --screenshot docs/web-demo.png it also
# redraws the README's picture of the page.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh chromium python3
scripts/wasm.sh --target qvstroke-web >/dev/null
/usr/bin/python3 web/test/browser_test.py build/wasm/web/page build/browser-test "$@"
