# Scene objects: one client tick over 2,000 time-critical objects with 200 process-after chains to
# re-order, and the detail manager's choice for 2,000 shape instances in one frame.
zev_bench(bench_TimeCritical TimeCriticalBench.cpp LIBS Client Actor)
