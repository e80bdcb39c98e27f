# The light manager's per-object set-up and the occlusion scoring with and without its cache.
zev_bench(bench_Lighting ${CMAKE_CURRENT_SOURCE_DIR}/LightingBench.cpp LIBS Lighting)
