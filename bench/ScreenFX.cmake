# Screen effects: the bloom's four passes at 1024 x 768 on Mesa against one plain full-screen
# textured quad.
zev_bench(bench_ScreenFX ScreenFXBench.cpp LIBS Effects)
target_compile_definitions(bench_ScreenFX PRIVATE ZEV_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
