# The inventory event's hot path: a page of ten items with a pending item, decoded and applied to
# the control player, beside a plain read of the same bits.
zev_bench(bench_InventoryEvent InventoryEventBench.cpp LIBS GamePlay Network)
target_sources(bench_InventoryEvent PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/ItemTableWriter.cpp)
target_include_directories(bench_InventoryEvent PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
