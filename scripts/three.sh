#!/usr/bin/env bash
# The three.js package (web/three/): builds its layout module with
# scripts/wasm.sh, packs the package with npm, installs the tarball in a
# project of its own (web/three/test/consumer), bundles the test, example and
# comparison pages from there with esbuild into build/three/site, and checks
# them in headless Chromium (web/three/test/three_test.py). Called by
# scripts/test.sh. --build-only stops before the browser; other arguments go
# to three_test.py (--compare for the side-by-side figures, --screenshot PNG).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh chromium python3 fonts-ipafont-gothic unicode-data
scripts/wasm.sh --target qvstroke-layout >/dev/null
out=$PWD/build/three
package=$PWD/build/wasm/web/three/package
npm_quiet=(--no-audit --no-fund --loglevel=error)

echo "== three: package"
(cd web/three && npm ci "${npm_quiet[@]}")
rm -rf "$out"
mkdir -p "$out/consumer/src" "$out/site"/{test,example,compare}
tarball=$(cd "$package" && npm pack --silent --pack-destination "$out")
mv "$out/$tarball" "$out/qvstroke-three.tgz"
echo "three: $tarball, $(stat -c %s "$out/qvstroke-three.tgz") bytes packed"

echo "== three: test project"
cp web/three/test/consumer/{package.json,tsconfig.json} "$out/consumer/"
cp web/three/test/consumer/typecheck.ts "$out/consumer/src/"
cp web/three/test/pages/*.js web/three/example/*.js web/three/test/compare/{qvstroke,scene}.js \
  "$out/consumer/src/"
(cd "$out/consumer" && npm install --no-package-lock --prefer-offline "${npm_quiet[@]}")
# The declarations, as the project's TypeScript reads them.
(cd "$out/consumer" && "$OLDPWD/web/three/node_modules/.bin/tsc" -p .)
echo "three: the declarations type-check"
esbuild=$PWD/web/three/node_modules/.bin/esbuild
bundle() {  # bundle ENTRY OUT_DIR: one ES module, minified, beside the wasm it loads
  "$esbuild" "$1" --bundle --format=esm --minify --log-level=warning --outfile="$2/$(basename "$1")"
  cp "$out/consumer/node_modules/qvstroke-three/dist/qvstroke-layout.wasm" "$2/"
}
(cd "$out/consumer" && bundle src/cases.js "$out/site/test" && bundle src/example.js "$out/site/example" \
  && bundle src/qvstroke.js "$out/site/compare")
cp web/three/test/pages/cases.html "$out/site/test/"
cp web/three/example/index.html "$out/site/example/"
cp web/three/test/compare/*.html "$out/site/compare/"
# The comparison's other side: troika-three-text from npm, with a Japanese
# TrueType font from Debian, served from the same origin.
"$esbuild" web/three/test/compare/troika.js --bundle --format=esm --minify --log-level=warning \
  --outfile="$out/site/compare/troika.js"
cp /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf "$out/site/compare/"
[ "${1:-}" = "--build-only" ] && exit 0

echo "== three: headless Chromium"
/usr/bin/python3 web/three/test/three_test.py "$out/site" "$out/results" "$@"
