# Precipitation's hot path: the tick of 5,000 drops and the drop quads built for GL each frame.
zev_bench(bench_Precipitation ${CMAKE_CURRENT_SOURCE_DIR}/PrecipitationBench.cpp LIBS Effects)
target_include_directories(bench_Precipitation PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
