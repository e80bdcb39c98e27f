# The navigation map: loading a large map against a raw read of its bytes, and a route search on it.
zev_bench(bench_NavigationMap NavigationMapBench.cpp LIBS GamePlay)
