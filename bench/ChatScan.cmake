# The chat list's scanner and line layout against a plain memchr scan of the same messages.
zev_bench(bench_ChatScan ChatScanBench.cpp LIBS UI)
target_sources(bench_ChatScan PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/SyntheticFont.cpp)
target_include_directories(bench_ChatScan PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
