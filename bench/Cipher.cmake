zev_bench(bench_CipherSuite CipherBench.cpp LIBS Common)
