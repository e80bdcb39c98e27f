#!/usr/bin/env bash
# Long fuzz runs by hand: builds the libFuzzer tree (build/fuzz, or ZEV_FUZZ_TREE) and runs every fuzz target, one
# after the other, for SECONDS each (default 600) on ZEV_FUZZ_WORKERS parallel workers (default
# all cores), with the same seeds and limits as the short runs of the test suite. Inputs that
# crash, hang or exhaust memory are kept under <tree>/findings/<target>/ and listed at the end;
# the exit status is 1 when there is any.
#   tools/fuzz.sh [SECONDS] [TARGET-REGEX]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-600}"
filter="${2:-.}"
workers="${ZEV_FUZZ_WORKERS:-$(nproc)}"
tree="${ZEV_FUZZ_TREE:-build/fuzz}"

if [ ! -f "$tree/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEV_SANITIZE=ON \
    -DZEV_BUILD_TESTS=OFF -DZEV_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$tree" -j "$workers" --target fuzz_all

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# The test suite's command of each target ("fuzz_run_<target>"), with its time replaced.
mapfile -t commands < <(ctest --test-dir "$tree" -N -V -R '^fuzz_run_' | sed -n 's/^[0-9]*: Test command: //p')
findings="$tree/findings"
mkdir -p "$findings"
total_runs=0
report=()
for command in "${commands[@]}"; do
  read -r -a argv <<<"${command//\"/}"
  target="$(basename "${argv[0]}")"
  [[ "$target" =~ $filter ]] || continue
  args=()
  for arg in "${argv[@]:1}"; do
    [[ "$arg" == -max_total_time=* ]] || args+=("$arg")
  done
  out="$findings/$target"
  mkdir -p "$out"
  log="$out/run.log"
  echo "== $target: ${seconds}s on $workers workers"
  # Fork mode goes on after a finding, so one fault does not end the run of the target.
  "${argv[0]}" -max_total_time="$seconds" -fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -artifact_prefix="$out/" "${args[@]}" >"$log" 2>&1 || true
  execs="$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)"
  counts="$(grep -oE 'oom/timeout/crash: [0-9]+/[0-9]+/[0-9]+' "$log" | tail -1 | cut -d' ' -f2 || true)"
  total_runs=$((total_runs + ${execs:-0}))
  found="$(find "$out" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) | wc -l)"
  echo "   runs: ${execs:-0}  oom/timeout/crash: ${counts:-0/0/0}  inputs kept: $found"
  report+=("$target: ${execs:-0} runs, oom/timeout/crash ${counts:-0/0/0}, $found inputs kept")
done

echo
echo "== totals: $total_runs runs"
status=0
for line in "${report[@]}"; do
  echo "   $line"
done
if find "$findings" -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) | grep -q .; then
  echo "findings:"
  find "$findings" -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) | sort
  status=1
fi
exit $status
