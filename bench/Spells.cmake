# The spell lookup of every frame beside the bare hash-map lookup.
zev_bench(bench_Spells SpellsBench.cpp LIBS GamePlay)
target_sources(bench_Spells PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/SpellTableWriter.cpp)
target_include_directories(bench_Spells PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
