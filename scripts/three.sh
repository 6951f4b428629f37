#!/usr/bin/env bash
# The three.js package (web/three/): builds its layout module with
# scripts/page.sh and packs the package with npm into
# build/three/qvstroke-three-VERSION.tgz. Then, as a new user would, makes a
# fresh npm project that installs the tarball and bundles the minimal page
# (web/three/minimal/, with the commands of its commands.sh), installs the
# tarball in the test project (web/three/test/consumer), bundles the test,
# example and comparison pages from there with esbuild into
# build/three/site, and checks them all in headless Chromium
# (web/three/test/three_test.py). Called by scripts/test.sh.
#   scripts/three.sh --pack          only build and pack (nothing from npm)
#   scripts/three.sh --build-only    stop before the browser
#   scripts/three.sh --serve [PORT]  build, then serve the example and the
#                                    minimal page on 127.0.0.1 (default 8000)
# Other arguments go to three_test.py (--compare for the side-by-side figures
# against troika-three-text, --screenshot PNG).
set -euo pipefail
cd "$(dirname "$0")/.."
mode="test"
case ${1:-} in
  --pack | --build-only | --serve) mode=${1#--}; shift ;;
esac
port=${1:-8000}
if [ "$mode" = serve ]; then
  case $port in
    '' | *[!0-9]*) echo "usage: scripts/three.sh --serve [PORT]" >&2; exit 2 ;;
  esac
fi
scripts/page.sh --target qvstroke-layout
out=$PWD/build/three
package=$PWD/build/page/web/three/package
npm_quiet=(--no-audit --no-fund --loglevel=error)

echo "== three: package"
rm -rf "$out"
mkdir -p "$out"
tarball=$(cd "$package" && npm pack --silent --pack-destination "$out")
echo "three: $out/$tarball, $(stat -c %s "$out/$tarball") bytes"
[ "$mode" = pack ] && exit 0

scripts/deps.sh chromium python3 fonts-ipafont-gothic unicode-data
echo "== three: a new project, as the README says"
fresh=$out/new-project
mkdir -p "$fresh" "$out/site"/{test,example,compare}
cp "$out/$tarball" web/three/minimal/index.html web/three/minimal/main.js "$fresh/"
commands=$(sed -n '/# README: commands/,/# README: end/p' web/three/minimal/commands.sh |
  sed '1d;$d')
grep -q "\./$tarball " <<<"$commands" ||
  { echo "three: web/three/minimal/commands.sh does not install $tarball" >&2; exit 1; }
# Every command but the last, which serves the site: the test serves it.
(cd "$fresh" && bash -euo pipefail -c "$(sed '$d' <<<"$commands")") >"$out/new-project.log" 2>&1 ||
  { cat "$out/new-project.log"; echo "three: the new project's commands failed" >&2; exit 1; }
cp -r "$fresh/site" "$out/site/minimal"
echo "three: the minimal page, installed from the tarball and bundled"

echo "== three: test project"
(cd web/three && npm ci "${npm_quiet[@]}")
mkdir -p "$out/consumer/src"
cp "$out/$tarball" "$out/qvstroke-three.tgz"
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
cp web/three/test/pages/cases.html web/test/fonts/fixture.svg "$out/site/test/"
cp web/three/example/index.html "$out/site/example/"
cp web/three/test/compare/*.html "$out/site/compare/"
# The comparison's other side: troika-three-text from npm, with a Japanese
# TrueType font from Debian, served from the same origin.
"$esbuild" web/three/test/compare/troika.js --bundle --format=esm --minify --log-level=warning \
  --outfile="$out/site/compare/troika.js"
cp /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf "$out/site/compare/"
[ "$mode" = build-only ] && exit 0
if [ "$mode" = serve ]; then
  echo "three: the example: http://127.0.0.1:$port/example/"
  echo "three: the minimal page: http://127.0.0.1:$port/minimal/ (Ctrl-C stops)"
  exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out/site"
fi

echo "== three: headless Chromium"
/usr/bin/python3 web/three/test/three_test.py "$out/site" "$out/results" "$@"
