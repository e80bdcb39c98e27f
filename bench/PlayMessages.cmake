# The play control's floating messages: two messages in each band and 50 speech bubbles per frame.
zev_bench(bench_PlayMessages PlayMessagesBench.cpp LIBS GameView)
target_include_directories(bench_PlayMessages PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
