#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
# The tests run in a sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer, assertions on);
# a release build beside it compiles the client, the tools, the benchmarks and the interpreter's
# training copy, and of the test programs only the two that start the client and the stand-in
# servers, whose tests it runs too (no fuzz targets: the sanitizer tree runs every fuzz target over
# its seeds, the libFuzzer tree fuzzes them); the libFuzzer tree compiles only the fuzz targets and
# what they link.
# At the end the time of each stage is printed, so that a slow one shows at a glance.
set -euo pipefail
cd "$(dirname "$0")/.."

stage_names=()
stage_seconds=()
stage_start=$SECONDS
# The compiler cache's hits and misses, summed over its counters (nothing without ccache).
cache_counts() {
  command -v ccache >/dev/null 2>&1 || return 0
  ccache --print-stats 2>/dev/null | awk '$1 ~ /^(direct|preprocessed)_cache_hit$/ { h += $2 } $1 == "cache_miss" { m += $2 }
    END { print h + 0, m + 0 }'
}
cache_hits_before=0
cache_misses_before=0
# stage NAME COMMAND...: runs the command and keeps how long it took.
stage() {
  local name=$1
  shift
  local start=$SECONDS
  "$@"
  stage_names+=("$name")
  stage_seconds+=($((SECONDS - start)))
}
print_stages() {
  local status=$?
  echo
  echo "Stage times:"
  local i
  for i in "${!stage_names[@]}"; do
    printf '  %-24s %4d:%02d\n' "${stage_names[$i]}" $((stage_seconds[i] / 60)) $((stage_seconds[i] % 60))
  done
  printf '  %-24s %4d:%02d\n' "all" $(((SECONDS - stage_start) / 60)) $(((SECONDS - stage_start) % 60))
  local hits misses
  read -r hits misses _ <<< "$(cache_counts) 0 0"
  hits=$((hits - cache_hits_before))
  misses=$((misses - cache_misses_before))
  # Other builds on the machine share the cache's counters: the numbers are the machine's meanwhile.
  if [ $((hits + misses)) -gt 0 ]; then
    echo "Compiler cache: $hits hits, $misses misses ($((100 * hits / (hits + misses)))% hits)"
  fi
  return $status
}
trap print_stages EXIT

stage "set-up" bash tools/setup.sh
# Counted from here: the set-up may be what installs ccache.
read -r cache_hits_before cache_misses_before _ <<< "$(cache_counts) 0 0"

jobs=$(nproc)
# The release tree also builds and runs the two test programs that start the client and the
# stand-in servers, so that they are seen to pass in an optimised build too (tools/run.sh configures
# the same tree the same way).
stage "configure release" cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEV_BUILD_TESTS=ON \
  -DZEV_DEFAULT_TESTS="test_peers;test_Client" -DZEV_BUILD_FUZZ=OFF >/dev/null
stage "configure asan" cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1" -DCMAKE_C_FLAGS="-O1" \
  -DZEV_SANITIZE=ON -DZEV_BUILD_BENCH=OFF >/dev/null
# The libFuzzer tree: clang, only the fuzz targets, each fuzzed for a few seconds as its test.
stage "configure fuzz" env CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEV_SANITIZE=ON \
  -DZEV_BUILD_TESTS=OFF -DZEV_BUILD_BENCH=OFF >/dev/null
stage "build release" cmake --build build/release -j "$jobs"
stage "build asan" cmake --build build/asan -j "$jobs"
stage "build fuzz" cmake --build build/fuzz -j "$jobs" --target fuzz_all

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
stage "fuzz runs" ctest --test-dir build/fuzz --output-on-failure -j "$jobs" --timeout 600
stage "tests" ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 600
stage "release tests" ctest --test-dir build/release -L '^test_(peers|Client)$' --output-on-failure -j "$jobs" --timeout 600
