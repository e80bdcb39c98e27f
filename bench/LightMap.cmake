# The static lighting's hot paths: shadow rays through a static mesh's occluder tree against
# testing every triangle, and planar lexels lit per second with shadow rays.
zev_bench(bench_LightMap ${CMAKE_CURRENT_SOURCE_DIR}/LightMapBench.cpp LIBS Lighting)
