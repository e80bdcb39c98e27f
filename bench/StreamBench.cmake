# The buffered file stream against stdio and memcpy, and the inflating stream against zlib's loop.
zev_bench(bench_Stream StreamBench.cpp LIBS Common)
