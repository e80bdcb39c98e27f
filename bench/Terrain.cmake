# The terrain block's height queries and the terrain file's level build.
zev_bench(bench_Terrain ${CMAKE_CURRENT_SOURCE_DIR}/TerrainBench.cpp LIBS Landscape)
