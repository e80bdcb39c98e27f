#!/bin/bash
# Runs the interpreter benchmark and prints each workload's time as a ratio to Lua 5.4 (and to
# Tcl 8.6): the fastest CPU time of several repetitions of each, so that a busy machine disturbs
# the figures as little as possible (the repetitions of all workloads are interleaved).
#   tools/interp-ratios.sh [bench_Interp program] [repetitions]
set -euo pipefail
bin=${1:-build/release/bench/bench_Interp}
repetitions=${2:-5}
# JSON, not CSV: the CSV form stops when a later run carries a counter the first did not (the large
# arrays report their heap per element), which random interleaving makes likely.
"$bin" --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
best = {}
for run in json.load(sys.stdin)["benchmarks"]:
    if run.get("run_type") != "iteration" or "/" not in run["name"]:
        continue
    name, cpu = run["name"], float(run["cpu_time"])  # in the unit of the benchmark: ms
    best[name] = min(best.get(name, cpu), cpu)
print("workload    script ms   lua ms   tcl ms   /lua   /tcl")
for work in ("fib24", "floatLoop", "concat", "methods", "fields", "arrays1e4", "arrays1e6", "tak", "intLoops",
             "words", "objects"):
    s, l, t = (best.get(f"{engine}/{work}", 0) for engine in ("Script", "Lua", "Tcl"))
    if s and l and t:
        print(f"{work:10} {s:10.2f} {l:8.2f} {t:8.2f} {s / l:6.2f} {s / t:6.2f}")
# The large arrays, against Lua alone, and the time per element at 8*10^5 elements against 2*10^5.
for work in ("arraysStride2e5", "arraysStride8e5"):
    s, l = best.get(f"ScriptArrays/{work}", 0), best.get(f"LuaArrays/{work}", 0)
    if s and l:
        print(f"{work:10} {s:10.2f} {l:8.2f}          {s / l:6.2f}")
small, large = best.get("ScriptArrays/arraysStride2e5", 0), best.get("ScriptArrays/arraysStride8e5", 0)
if small and large:
    print(f"script large array time per element at 8*10^5 / at 2*10^5: {large / 4 / small:.2f}")
# The arrays workloads touch each element twice: the time per access at 10^6 elements against 10^4.
small, large = best.get("Script/arrays1e4", 0), best.get("Script/arrays1e6", 0)
if small and large:
    print(f"script array access at 10^6 elements / at 10^4: {large / 100 / small:.2f}")
'
