# Shape shadows: one frame's CShadow::prepare for 50 crates on a tiled floor (the receiving
# polygons gathered, clipped to each shadow's square and coloured), in a GL window of its own.
zev_bench(bench_Shadow ${CMAKE_CURRENT_SOURCE_DIR}/ShadowBench.cpp LIBS Lighting zevshape_description)
target_include_directories(bench_Shadow PRIVATE ${PROJECT_SOURCE_DIR}/bench)
