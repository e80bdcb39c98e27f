zev_bench(bench_MD5 MD5Bench.cpp LIBS Common)
