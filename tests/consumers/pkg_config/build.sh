#!/usr/bin/env bash
# Consumer of an installed qvstroke through pkg-config, on a plain compiler
# command line. Usage: build.sh OUTPUT [--static]; PKG_CONFIG_PATH names the
# installed lib/pkgconfig directory.
set -euo pipefail
out=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck disable=SC2046 # the flags are meant to split into words
${CXX:-c++} -std=c++17 "$here/../measure.cpp" -o "$out" $(pkg-config "$@" --cflags --libs qvstroke)
