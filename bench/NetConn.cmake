# The connection's hot path: 500-byte packets between two connections paired in memory.
zev_bench(bench_NetConn NetConnBench.cpp LIBS Network)
