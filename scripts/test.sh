#!/usr/bin/env bash
# The whole test suite: installs what it needs, builds with warnings as
# errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build-essential cmake ninja-build pkg-config libgtest-dev libbenchmark-dev \
  libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libpng-dev freeglut3-dev

jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVSTROKE_WERROR=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test -j "$jobs" --output-on-failure
scripts/lint.sh; scripts/consumers.sh

# Without the fixed-function path, in WebAssembly under node, and the demo
# page in headless Chromium.
scripts/gl-free.sh; scripts/wasm.sh; scripts/browser-test.sh

# Fuzzing, sanitizers and valgrind over the same sources.
scripts/robustness.sh
