#!/usr/bin/env bash
# The library's main job: builds qvstroke-render and draws a sample of ASCII,
# kana and kanji over several lines with the built-in font into a PNG,
# off-screen (no display needed). Arguments, when given, go to qvstroke-render
# instead: its options (--vertical, --width 300, --scale 3, ...; see
# qvstroke-render --help) and the words to draw (after "--" when one starts
# with "-").
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build-essential cmake ninja-build pkg-config libgl-dev libegl-dev \
  libgl1-mesa-dri libegl-mesa0 libpng-dev
cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVSTROKE_BUILD_TESTS=OFF \
  -DQVSTROKE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/demo --target qvstroke-render
out=build/demo/sample.png
if [ $# -gt 0 ]; then
  build/demo/tools/qvstroke-render/qvstroke-render --bound -o "$out" "$@"
else
  build/demo/tools/qvstroke-render/qvstroke-render --bound --scale 2 --color 1a3f8f -o "$out" \
    $'qvstroke: one-stroke text for OpenGL\nASCII !"#$%&\'()*+,-./0123456789:;<=>?\nひらがな カタカナ ｶﾀｶﾅ 全角ＡＢＣ\n漢字の線で描く日本語の文章。\n記号 ○△□☆→≠≦∞'
fi
echo "Wrote $out"
