# The canvas: a full frame of a 200-control screen on Mesa against a bare clear-and-swap frame, a
# dirty-rectangle frame against a full redraw, and a mouse move through the input dispatch.
zev_bench(bench_Canvas CanvasBench.cpp LIBS UI)
target_sources(bench_Canvas PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/SyntheticFont.cpp)
target_include_directories(bench_Canvas PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
