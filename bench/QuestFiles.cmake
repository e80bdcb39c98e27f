# The quest view's start-up reading: 200 quest step files and the query list, beside reading the
# same bytes raw through the resource manager.
zev_bench(bench_QuestFiles QuestFilesBench.cpp LIBS UI)
target_sources(bench_QuestFiles PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/QuestFileWriter.cpp)
target_include_directories(bench_QuestFiles PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
