#!/usr/bin/env bash
# The whole test suite: installs what it needs, builds with warnings as
# errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build-essential cmake ninja-build pkg-config libgtest-dev libbenchmark-dev \
  libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libpng-dev freeglut3-dev

# A test that draws must draw here: without a GL context it fails, not skips.
export QVSTROKE_REQUIRE_GL=1

jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVSTROKE_WERROR=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test -j "$jobs" --output-on-failure
scripts/lint.sh; scripts/consumers.sh

# Fuzzing, sanitizers and valgrind over the same sources.
scripts/robustness.sh
