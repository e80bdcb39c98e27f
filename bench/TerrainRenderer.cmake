# The terrain renderer's frame: walk, patch emission and cache bookkeeping for a moving camera, and
# the draw on Mesa at 1024 x 768.
zev_bench(bench_TerrainRenderer TerrainRendererBench.cpp LIBS Landscape)
