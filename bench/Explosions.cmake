# The explosions' hot path: the frame advance of a blast's debris, each piece casting its ray.
zev_bench(bench_Explosions ${CMAKE_CURRENT_SOURCE_DIR}/ExplosionBench.cpp LIBS Effects)
target_include_directories(bench_Explosions PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
