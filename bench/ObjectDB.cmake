# Scene graph: the spatial object database's box search, ray cast and re-binning over 10,000
# objects against brute-force scans of the object list.
zev_bench(bench_ObjectDB ObjectDBBench.cpp LIBS Scene)
