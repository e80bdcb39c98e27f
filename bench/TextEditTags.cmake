# Rebuilding the text edit's tags of a full text with links and emotes, as after each keystroke.
zev_bench(bench_TextEditTags TextEditTagsBench.cpp LIBS UI)
target_sources(bench_TextEditTags PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/SyntheticFont.cpp)
target_include_directories(bench_TextEditTags PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
