# The word filter's hot path: a chat line masked against 2,000 listed words.
zev_bench(bench_WordFilter WordFilterBench.cpp LIBS GamePlayInterface)
