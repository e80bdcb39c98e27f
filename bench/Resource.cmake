zev_bench(bench_Resource ResourceBench.cpp LIBS Platform Common)
