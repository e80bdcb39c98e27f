# The text list: rows appended one at a time (each append lays the list out and measures every
# row), and the text and numeric sorts against std::sort on keys extracted beforehand.
zev_bench(bench_TextList TextListBench.cpp LIBS UI)
target_sources(bench_TextList PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/SyntheticFont.cpp)
target_include_directories(bench_TextList PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
