# The scene graph's fog texture update per frame, plain and coloured.
zev_bench(bench_FogTexture ${CMAKE_CURRENT_SOURCE_DIR}/FogTextureBench.cpp LIBS Scene)
