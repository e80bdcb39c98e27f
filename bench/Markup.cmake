# Mark-up layout of 1,023-character labels against measuring plain text.
zev_bench(bench_Markup MarkupBench.cpp LIBS UI)
target_sources(bench_Markup PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/SyntheticFont.cpp)
target_include_directories(bench_Markup PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
