# The audio update with 200 playing channels on the null mixer, against the same loop on a layer
# whose calls do nothing but record.
zev_bench(bench_Audio AudioBench.cpp LIBS Audio zevsound_writer)
target_sources(bench_Audio PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/FakeSoundSystem.cpp)
target_include_directories(bench_Audio PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
