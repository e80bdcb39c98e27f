# Water surface: the per-frame quadtree of a 256 x 256-square sea seen from low altitude against a
# plain full-resolution grid of the same area, and the mask rebuild of the largest block.
zev_bench(bench_Water WaterBench.cpp LIBS Landscape)
