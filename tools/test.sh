#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
# The tests run in a sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer, assertions on);
# a release build beside it compiles the client, the benchmarks and the fuzz targets, and runs the
# test programs that start the client or the stand-in servers once more optimised.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

jobs=$(nproc)
# The release tree holds the tests too (as tools/run.sh configures it, for the stand-in servers).
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEV_BUILD_TESTS=ON >/dev/null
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
# Optimised, what a debug build keeps may be gone (a class record that nothing names): the programs
# that drive the client's screens and connections run once more in the release tree.
(cd build/release/tests/peers && ZEV_SOURCE_DIR="$PWD/../../../.." ./test_peers)
(cd build/release/tests/Client && ZEV_SOURCE_DIR="$PWD/../../../.." ./test_Client)
