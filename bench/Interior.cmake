# Interior resource loading: the reader against bare stream reads, and its PNG share against libpng.
zev_bench(bench_Interior ${CMAKE_CURRENT_SOURCE_DIR}/InteriorBench.cpp LIBS Indoor)
