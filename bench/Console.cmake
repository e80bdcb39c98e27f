# Console hot paths: warm namespace lookup, native calls by name, global variable set and get.
zev_bench(bench_Console ConsoleBench.cpp LIBS Script)
