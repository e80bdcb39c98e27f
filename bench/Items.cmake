# The item lookups that tooltips and slot refreshes make every frame, and the start-up load of the
# item repository, each beside a plain baseline.
zev_bench(bench_Items ItemsBench.cpp LIBS Items)
target_sources(bench_Items PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/ItemTableWriter.cpp)
target_include_directories(bench_Items PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
