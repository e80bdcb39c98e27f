#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
# The tests run in a sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer, assertions on);
# a release build beside it compiles the client, the benchmarks and the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

jobs=$(nproc)
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEV_BUILD_TESTS=OFF >/dev/null
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1" -DCMAKE_C_FLAGS="-O1" \
  -DZEV_SANITIZE=ON -DZEV_BUILD_BENCH=OFF >/dev/null
# The libFuzzer tree: clang, only the fuzz targets, each fuzzed for a few seconds as its test.
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEV_SANITIZE=ON \
  -DZEV_BUILD_TESTS=OFF -DZEV_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j "$jobs"
cmake --build build/asan -j "$jobs"
cmake --build build/fuzz -j "$jobs" --target fuzz_all

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
ctest --test-dir build/fuzz --output-on-failure -j "$jobs" --timeout 600
ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 600
