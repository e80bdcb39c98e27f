# The shadow volume tree: inserting 1,000 occluders and the lit area of 10,000 surfaces, against
# clipping each surface by every volume in turn.
zev_bench(bench_ShadowTree ShadowTreeBench.cpp LIBS Scene)
