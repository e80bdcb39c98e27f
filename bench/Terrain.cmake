# The terrain block's height queries and the terrain file's level build.
zev_bench(bench_Terrain ${CMAKE_CURRENT_SOURCE_DIR}/TerrainBench.cpp LIBS Landscape)
# The terrain block's ray cast against a plain walk over the squares, and its polygon list.
zev_bench(bench_TerrainRayCast ${CMAKE_CURRENT_SOURCE_DIR}/TerrainRayCastBench.cpp LIBS Landscape)
