#!/usr/bin/env bash
# The second compiler: configures a build with clang in BUILD_DIR (warnings as errors, the tests
# on, the benchmarks off: the first build has them), builds it and runs its tests but the sound
# tests and the benchmarks' smoke runs, which the first build runs on the sound servers.
#   scripts/ci-clang.sh BUILD_DIR
# TARVELO_JOBS sets the parallel jobs (default: the machine's processors).
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1
jobs=${TARVELO_JOBS:-$(nproc)}

for tool in clang clang++; do
  command -v "$tool" >/dev/null || { echo "ci-clang: $tool is not installed (Debian: clang)" >&2; exit 1; }
done

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DTARVELO_WERROR=ON \
  -DTARVELO_BUILD_TESTS=ON -DTARVELO_BUILD_BENCHMARKS=OFF
cmake --build "$build" --parallel "$jobs"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600 -LE 'audio|bench'
