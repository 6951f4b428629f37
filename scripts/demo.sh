#!/usr/bin/env bash
# The library's main job: builds it and prints the strokes of a glyph of the
# built-in font.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build-essential cmake ninja-build pkg-config libgl-dev
cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVSTROKE_BUILD_TESTS=OFF \
  -DQVSTROKE_BUILD_BENCHMARKS=OFF
cmake --build build/demo --target print_glyph
build/demo/examples/print_glyph "${@:-A}"
