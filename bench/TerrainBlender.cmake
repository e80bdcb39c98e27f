# The terrain texture blender against a plain float mix and a copy of its output.
zev_bench(bench_TerrainBlender ${CMAKE_CURRENT_SOURCE_DIR}/TerrainBlenderBench.cpp LIBS Scene)
