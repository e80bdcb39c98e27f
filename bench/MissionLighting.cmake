# The mission lighting cache: save and load of a terrain and 20 interiors against zlib and libpng
# on the same bytes; the terrain proxy's vector sweep at generate level 1.
zev_bench(bench_MissionLighting ${CMAKE_CURRENT_SOURCE_DIR}/MissionLightingBench.cpp LIBS Lighting)
