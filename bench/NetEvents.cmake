# The event and ghost layers' hot path: a 500-byte packet of 20 ordered events and 50 ghost updates.
zev_bench(bench_NetEvents NetEventsBench.cpp LIBS Network)
